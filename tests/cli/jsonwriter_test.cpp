// Result lines are read back by scripts with any JSON parser: whatever a text holds (quotes,
// backslashes, control characters, Chinese, characters outside the basic plane) must come back
// as it went in.
#include "cli/jsonwriter.h"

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

} // namespace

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
