// Result lines are read back by scripts with any JSON parser: whatever a text holds (quotes,
// backslashes, control characters, Chinese, characters outside the basic plane) must come back
// as it went in.
#include "cli/jsonwriter.h"

#include "base/jsontext.h"
#include "reports/reportjson.h"
#include "reports/reportoutput.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

QJsonObject parsed(const QString &line)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
    return doc.object();
}

ReportLine line(LineKind kind, QVector<ReportValue> cells)
{
    ReportLine l;
    l.kind = kind;
    l.cells = std::move(cells);
    return l;
}

// Columns out of alphabetical order, one name given twice, every kind of cell, a list under a
// line, a page footer, an empty group.
ReportModel everyShape()
{
    ReportModel m;
    m.name = QStringLiteral("every-shape");
    m.title = {QStringLiteral("Report.Title")};
    m.company = QStringLiteral("Kowloon \"Trading\" 貿易");
    m.fields = {{{QStringLiteral("Report.PrintRange")}, QStringLiteral("01 - 03")}, {{}, QStringLiteral("line\nbreak")}};
    m.columns = {{QStringLiteral("Zeta"), {Caption{QStringLiteral("Col.Zeta")}}, ColumnKind::Text},
                 {QStringLiteral("Amount"), {}, ColumnKind::Money, QStringLiteral("#,0.00"), true, 1},
                 {QStringLiteral("Date"), {}, ColumnKind::Date},
                 {QStringLiteral("Count"), {}, ColumnKind::Number},
                 {QStringLiteral("Amount"), {}, ColumnKind::Money}};
    ReportList list;
    list.columns = {{QStringLiteral("b")}, {QStringLiteral("a")}};
    list.lines = {line(LineKind::Detail, {QStringLiteral("tab\there"), QString::fromUcs4(U"\U0001F4B0")})};
    ReportLine withList = line(LineKind::Detail, {QStringLiteral("say \"yes\""), Money::fromUnits(-125000),
                                                  QDate(2026, 3, 31), 0.1, Money::fromWhole(7)});
    withList.lists.push_back(list);
    ReportGroup first;
    first.header = {line(LineKind::Heading, {Caption{QStringLiteral("Group.One")}})};
    first.rows = {withList, line(LineKind::Detail, {QString(QChar(0xd800)), {}, {}, 3.0, {}})};
    first.footer = {line(LineKind::Total, {{}, Money::fromWhole(1000)})};
    ReportGroup second;
    second.rows = {line(LineKind::Detail, {QStringLiteral("現金"), {}, {}, 1e21, {}})};
    second.pageFooter = ReportList{{{QStringLiteral("Page")}}, {line(LineKind::Detail, {QStringLiteral("p")})}};
    m.groups = {first, ReportGroup{}, second};
    m.summary = line(LineKind::Total, {{}, Money::fromWhole(5), {}, {}, Money()});
    return m;
}

} // namespace

// A report's JSON is written as it is made, yet must read byte for byte as the document the
// same object makes: keys in alphabetical order, QJsonDocument's indentation and numbers.
TEST(ReportJson, WrittenAsTheDocumentOfTheSameObject)
{
    ReportModel bare;
    bare.name = QStringLiteral("bare");
    ReportModel noTotals = everyShape();
    noTotals.summary.reset();
    const ReportOutput out;
    for (const ReportModel &model : {everyShape(), noTotals, bare}) {
        SCOPED_TRACE(model.name.toStdString());
        const QByteArray written = reportJsonBytes(model, out);
        QJsonParseError error;
        const QJsonObject read = QJsonDocument::fromJson(written, &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError);
        EXPECT_EQ(written.toStdString(), QJsonDocument(read).toJson(QJsonDocument::Indented).toStdString());

        // On a result line: one line, the keys in their reading order.
        QStringList members;
        for (const char *key : {"name", "title", "company", "range", "fields", "columns", "rows", "totals", "page_footers"})
            members << jsonText(QString::fromLatin1(key)) + u':' + jsonText(read.value(QLatin1String(key)));
        EXPECT_EQ(QString::fromUtf8(reportJsonMembers(model, out)).toStdString(), members.join(u',').toStdString());
    }
}

TEST(ReportJson, CellsAndListsAsTheModelHoldsThem)
{
    const QJsonObject o = reportToJson(everyShape(), ReportOutput());
    EXPECT_EQ(o.value("range").toString(), "01 - 03");
    const QJsonArray rows = o.value("rows").toArray();
    ASSERT_EQ(rows.size(), 5);
    const QJsonObject cells = rows[1].toObject().value("cells").toObject();
    // The name given twice keeps the last column's amount.
    EXPECT_EQ(cells.value("Amount").toString(), "7.0000");
    EXPECT_EQ(cells.value("Date").toString(), "2026-03-31");
    EXPECT_EQ(cells.value("Count").toDouble(), 0.1);
    EXPECT_EQ(cells.value("Zeta").toString(), "say \"yes\"");
    const QJsonObject listed = rows[1].toObject().value("lists").toArray()[0].toObject();
    EXPECT_EQ(listed.value("rows").toArray()[0].toObject().value("cells").toObject().value("a").toString(),
              QString::fromUcs4(U"\U0001F4B0"));
    EXPECT_EQ(rows[4].toObject().value("group").toInt(), 2);
    EXPECT_EQ(rows[4].toObject().value("cells").toObject().value("Count").toDouble(), 1e21);
    const QJsonArray footers = o.value("page_footers").toArray();
    ASSERT_EQ(footers.size(), 1);
    EXPECT_EQ(footers[0].toObject().value("group").toInt(), 2);
    EXPECT_EQ(o.value("totals").toObject().value("Amount").toString(), "0.0000");
}

// A disk that takes no more bytes fails the write, never a report cut short reported as written.
TEST(ReportJson, AFullDeviceFailsTheWrite)
{
    QFile full(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    EXPECT_THROW(writeReportJson(full, everyShape(), ReportOutput()), std::runtime_error);
}

TEST(JsonWriter, TextsComeBackAsTheyWentIn)
{
    const QString texts[] = {
        QString(),
        QStringLiteral("plain"),
        QStringLiteral(R"(say "yes" \ or \n no)"),
        QStringLiteral("tab\there, line\nbreak, return\r, feed\f, bell\a, back\b, nul") + QChar(0) + QChar(0x1f),
        QStringLiteral("delete") + QChar(0x7f) + QStringLiteral("/slash"),
        QStringLiteral("現金 银行 Ünïcödé"),
        QStringLiteral("outside the plane: ") + QString::fromUcs4(U"\U0001F4B0"),
    };
    for (const QString &text : texts) {
        const QJsonObject object = parsed(JsonWriter().set(QStringLiteral("key ") + text, text).text());
        ASSERT_EQ(object.size(), 1);
        EXPECT_EQ(object.begin().key().toStdString(), (QStringLiteral("key ") + text).toStdString());
        EXPECT_EQ(object.begin().value().toString().toStdString(), text.toStdString());
    }
    // A lone surrogate is no character: the line stays JSON all the same.
    EXPECT_EQ(parsed(JsonWriter().set(QStringLiteral("k"), QString(QChar(0xd800))).text()).size(), 1);
}

TEST(JsonWriter, ValuesOtherThanTextsAsJson)
{
    const QString line = JsonWriter()
                             .set(QStringLiteral("ok"), true)
                             .set(QStringLiteral("none"), QJsonValue())
                             .set(QStringLiteral("count"), 42)
                             .set(QStringLiteral("rate"), 0.125)
                             .set(QStringLiteral("list"), QJsonArray{1, QStringLiteral("two")})
                             .text();
    EXPECT_EQ(line.toStdString(), R"({"ok":true,"none":null,"count":42,"rate":0.125,"list":[1,"two"]})");
}
