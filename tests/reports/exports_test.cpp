// The report files: CSV, text, HTML, JSON, and the spreadsheet files (.xlsx, .wk1, .wq1), written
// from a small trial balance so that every kind of cell and line is in them.
#include "reportbooks.h"
#include "base/languagefile.h"
#include "reports/export/codepage.h"
#include "reports/export/csvexport.h"
#include "reports/export/exporterror.h"
#include "reports/export/exportformats.h"
#include "reports/export/htmlexport.h"
#include "reports/export/reportgrid.h"
#include "reports/export/textexport.h"
#include "reports/export/worksheetexport.h"
#include "reports/reportjson.h"
#include "reports/reportoutput.h"
#include "reports/trialbalance.h"
#include "support/qtprinters.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

ReportOutput inLanguage(Language language)
{
    return ReportOutput::inLanguage(LanguageFiles::loadFromFolder(QStringLiteral(TAMRIK_SOURCE_DATA_DIR)), language);
}

ReportOutput english()
{
    return inLanguage(Language::English);
}

class ExportsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        books.account("1000", "Cash, petty", "15");
        books.account("2000", "Creditors \"A\" <Ltd>", "35");
        books.account("3000", QStringLiteral("資本"), "40");
        books.movements("1000", {{"00", "1234.5"}, {"01", "-34.5"}});
        books.movements("2000", {{"01", "34.5"}, {"00", "-234.5"}});
        books.movements("3000", {{"00", "-1000"}});
        model = trialBalance(books.db(), {"01"});
    }
    ReportBooks books;
    ReportModel model;
    ReportOutput out = english();
};

struct WorksheetRecord {
    quint16 type;
    QByteArray body;
};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<WorksheetRecord> records(const QByteArray &bytes)
{
    std::vector<WorksheetRecord> out;
    for (qsizetype at = 0; at + 4 <= bytes.size();) {
        const quint16 type = qFromLittleEndian<quint16>(bytes.constData() + at);
        const quint16 length = qFromLittleEndian<quint16>(bytes.constData() + at + 2);
        out.push_back({type, bytes.mid(at + 4, length)});
        at += 4 + length;
    }
    return out;
}

// The labels of a Lotus or Quattro sheet, as the bytes after the alignment prefix.
QList<QByteArray> sheetLabels(const QByteArray &sheet)
{
    QList<QByteArray> labels;
    for (const WorksheetRecord &r : records(sheet))
        if (r.type == 0x000F)
            labels << r.body.mid(6).chopped(1);
    return labels;
}

// Files may grow to the given size while it lives, as on a nearly full disk; a write past it
// fails instead of stopping the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldSignal);
    }

private:
    rlimit m_old{};
    void (*m_oldSignal)(int);
};

} // namespace

TEST_F(ExportsTest, CsvHoldsCaptionsAndPlainAmountsWithBlanksWhereTheReportPrintsNone)
{
    const QStringList lines = reportToCsv(model, out).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[0], "Account Code,Account Name,Current Period HKD Debit,Current Period HKD Credit,"
                        "Year-To-Date HKD Debit,Year-To-Date HKD Credit");
    EXPECT_EQ(lines[1], "1000,\"Cash, petty\",,34.50,1200.00,");
    EXPECT_EQ(lines[2], "2000,\"Creditors \"\"A\"\" <Ltd>\",34.50,,,200.00");
    EXPECT_EQ(lines[3], QStringLiteral("3000,資本,,,,1000.00"));
    EXPECT_EQ(lines[4], ",,34.50,34.50,1200.00,1200.00");
}

TEST_F(ExportsTest, TextLinesUpColumnsAndDrawsTheRules)
{
    const QStringList lines = reportToText(model, out).split(u'\n');
    EXPECT_EQ(lines[0], "Tamrik Trading Ltd");
    EXPECT_EQ(lines[1], "Trial Balance");
    EXPECT_EQ(lines[2], "Print Range: 01; 01/01/2026 - 31/01/2026");
    const qsizetype cash = lines.indexOf(QRegularExpression(QStringLiteral("^1000 .*")));
    ASSERT_GT(cash, 0);
    const QString &creditors = lines[cash + 1];
    const QString &capital = lines[cash + 2];
    const QString &totals = lines[cash + 4];
    const qsizetype heading = lines.indexOf(QRegularExpression(QStringLiteral("^Account Code .*")));
    ASSERT_GT(heading, 0);
    EXPECT_EQ(lines[cash].indexOf(QStringLiteral("Cash, petty")), lines[heading].indexOf(QStringLiteral("Account Name")));
    // The last column ends in one place; a Chinese character takes two places.
    EXPECT_TRUE(creditors.endsWith(QStringLiteral(" 200.00")));
    EXPECT_TRUE(totals.endsWith(QStringLiteral(" 1,200.00")));
    EXPECT_EQ(creditors.size(), totals.size());
    EXPECT_EQ(capital.indexOf(QStringLiteral("資本")), lines[heading].indexOf(QStringLiteral("Account Name")));
    EXPECT_EQ(capital.size() + 2, totals.size());
    EXPECT_EQ(lines[cash + 3], QString(lines[cash + 3].size(), u'-'));
    EXPECT_EQ(lines[cash + 5], QString(lines[cash + 5].size(), u'='));
    EXPECT_GE(lines[cash + 5].size(), totals.size());
}

TEST_F(ExportsTest, HtmlEscapesTextsAndMarksAmountsAndRules)
{
    const QString html = reportToHtml(model, out);
    EXPECT_TRUE(html.contains(QStringLiteral("<title>Trial Balance</title>")));
    EXPECT_TRUE(html.contains(QStringLiteral("Creditors &quot;A&quot; &lt;Ltd&gt;")));
    EXPECT_TRUE(html.contains(QStringLiteral("<th colspan=\"2\">Current Period<br>HKD</th>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td class=\"num\">1,200.00</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<tr class=\"total above-single below-double\">")));
}

TEST_F(ExportsTest, JsonKeepsAmountsExactAndEmptyCellsNull)
{
    const QJsonObject o = reportToJson(model, out);
    EXPECT_EQ(o.value("title").toString(), "Trial Balance");
    EXPECT_EQ(o.value("range").toString(), "01; 01/01/2026 - 31/01/2026");
    const QJsonArray rows = o.value("rows").toArray();
    ASSERT_EQ(rows.size(), 3);
    const QJsonObject cash = rows[0].toObject().value("cells").toObject();
    EXPECT_EQ(cash.value("TempDr").toString(), "1200.0000");
    EXPECT_TRUE(cash.value("TempCurDr").isNull());
    EXPECT_EQ(rows[0].toObject().value("kind").toString(), "detail");
    EXPECT_EQ(o.value("totals").toObject().value("TempCr").toString(), "1200.0000");
    EXPECT_EQ(o.value("columns").toArray()[2].toObject().value("caption").toString(), "Current Period HKD Debit");
}

TEST_F(ExportsTest, XlsxWorkbookHoldsTheTotalsAsNumbers)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("TB.xlsx");
    writeReportFile(model, out, ExportFormat::Excel, path);
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    ASSERT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardError().toStdString();
    const QString sheet = QString::fromUtf8(unzip.readAllStandardOutput());
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>1200</v>"))) << sheet.left(2000).toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>34.5</v>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("Trial Balance")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<t>Current Period</t>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<t>Debit</t>")));
}

TEST_F(ExportsTest, SheetColumnsAreAsWideAsTheirHeadingsAndFiguresUnderBandsSpanningThem)
{
    const ReportGrid grid = reportGrid(model, out, GridHeading::Full);
    // "Account Code", the longest name, "Debit", "Credit", "1,200.00": not "Current Period HKD Debit".
    EXPECT_EQ(grid.widths, (QVector<int>{12, 19, 5, 6, 8, 8}));
    ASSERT_EQ(grid.spans.size(), 4); // "Current Period" and "HKD" over each pair of amounts
    QStringList bands;
    for (const GridSpan &s : grid.spans) {
        EXPECT_EQ(s.columns, 2);
        bands << std::get<QString>(grid.rows[s.row][s.column].value);
    }
    EXPECT_EQ(bands, (QStringList{"Current Period", "Year-To-Date", "HKD", "HKD"}));
    const int headings = grid.spans.last().row + 1;
    EXPECT_EQ(std::get<QString>(grid.rows[headings][2].value), "Debit");
    EXPECT_EQ(std::get<QString>(grid.rows[headings][1].value), "Account Name");
    // The caption row of a CSV file still names each column in full.
    EXPECT_EQ(std::get<QString>(reportGrid(model, out, GridHeading::CaptionsOnly).rows[0][2].value),
              "Current Period HKD Debit");
}

TEST_F(ExportsTest, LotusAndQuattroSheetsAreRecordStreamsWithTheirVersions)
{
    for (const auto &[kind, version] : {std::pair{WorksheetKind::Lotus, 0x0406}, std::pair{WorksheetKind::Quattro, 0x5120}}) {
        const std::vector<WorksheetRecord> recs = records(reportToWorksheet(model, out, kind));
        ASSERT_GE(recs.size(), 3);
        EXPECT_EQ(recs.front().type, 0x0000);
        EXPECT_EQ(qFromLittleEndian<quint16>(recs.front().body.constData()), version);
        EXPECT_EQ(recs.back().type, 0x0001);
        EXPECT_TRUE(recs.back().body.isEmpty());

        // The year-to-date credit total: the last row, the last column, in the comma format.
        const WorksheetRecord &range = recs[1];
        const quint16 lastColumn = qFromLittleEndian<quint16>(range.body.constData() + 4);
        const quint16 lastRow = qFromLittleEndian<quint16>(range.body.constData() + 6);
        bool found = false;
        QStringList labels;
        for (const WorksheetRecord &r : recs) {
            if (r.type == 0x000F)
                labels << QString::fromLatin1(r.body.mid(6).chopped(1));
            if (r.type != 0x000E || qFromLittleEndian<quint16>(r.body.constData() + 1) != lastColumn
                || qFromLittleEndian<quint16>(r.body.constData() + 3) != lastRow)
                continue;
            found = true;
            EXPECT_EQ(quint8(r.body[0]), 0xC2);
            EXPECT_EQ(qFromLittleEndian<double>(r.body.constData() + 5), 1200.0);
        }
        EXPECT_TRUE(found);
        EXPECT_TRUE(labels.contains("Trial Balance"));
        EXPECT_TRUE(labels.contains("??")); // the Chinese name has no Latin-1 form
    }
}

TEST_F(ExportsTest, ASheetTooLongForLotusIsRefusedNotCut)
{
    ReportModel big = model;
    big.groups[0].rows.fill(big.groups[0].rows[0], 9000);
    EXPECT_THROW((void)reportToWorksheet(big, out, WorksheetKind::Lotus), ExportError);
}

TEST_F(ExportsTest, FilesGoWhereAskedOrFailWithTheReason)
{
    QTemporaryDir dir;
    for (const ExportFormatInfo &f : exportFormats()) {
        if (f.format == ExportFormat::Pdf)
            continue;
        const QString path = dir.filePath(model.exportName + f.extension);
        writeReportFile(model, out, f.format, path);
        EXPECT_GT(QFileInfo(path).size(), 100) << f.name.toStdString();
    }
    EXPECT_THROW(writeReportFile(model, out, ExportFormat::Csv, dir.filePath("missing/TB.csv")), ExportError);
    EXPECT_THROW(writeReportFile(model, out, ExportFormat::Excel, dir.filePath("missing/TB.xlsx")), ExportError);
    EXPECT_EQ(exportFormatNamed(u"XLSX")->deviceType, "ExcelFile");
    EXPECT_EQ(exportFormatNamed(u"wq1")->filter, "Quattro Pro files (*.wq1)|*.wq1");
    EXPECT_FALSE(exportFormatNamed(u"xls"));
}

TEST_F(ExportsTest, CsvFilesStartWithAByteOrderMarkSoSpreadsheetsReadThemAsUtf8)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("TB.csv");
    writeReportFile(model, out, ExportFormat::Csv, path);
    const QByteArray bytes = fileBytes(path);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF" "Account Code,")) << bytes.left(20).toHex().toStdString();
    EXPECT_TRUE(bytes.contains(QStringLiteral("3000,資本").toUtf8()));
    // Printed for a script, the text carries no mark.
    EXPECT_TRUE(reportToCsv(model, out).startsWith(QStringLiteral("Account Code,")));
}

TEST_F(ExportsTest, HtmlNamesTheLanguageOfItsTexts)
{
    for (const auto &[language, tag] : {std::pair{Language::English, "en"}, std::pair{Language::Big5, "zh-Hant"},
                                        std::pair{Language::GB, "zh-Hans"}}) {
        SCOPED_TRACE(tag);
        EXPECT_TRUE(reportToHtml(model, inLanguage(language)).contains(QStringLiteral("<html lang=\"%1\">").arg(QLatin1String(tag))));
    }
}

TEST_F(ExportsTest, SheetLabelsKeepChineseInTheCodePageOfTheLanguage)
{
    const struct {
        Language language;
        QByteArray title;
        QByteArray capital; // 資本
    } cases[] = {
        {Language::English, "Trial Balance", "??"},
        {Language::Big5, QStringLiteral("試算表").toUtf8(), "\xB8\xEA\xA5\xBB"},
        {Language::GB, QStringLiteral("试算平衡表").toUtf8(), "\xD9\x59\xB1\xBE"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(languageTag(c.language).toStdString());
        const ReportOutput output = inLanguage(c.language);
        const QList<QByteArray> labels = sheetLabels(reportToWorksheet(model, output, WorksheetKind::Lotus));
        EXPECT_TRUE(labels.contains(c.capital));
        EXPECT_TRUE(labels.contains(CodePage(c.language).encode(QString::fromUtf8(c.title), 239)));
        EXPECT_EQ(sheetLabels(reportToWorksheet(model, output, WorksheetKind::Quattro)), labels);
    }
}

TEST(CodePage, ReplacesWhatItLacksAndNeverCutsACharacterInHalf)
{
    const CodePage big5(Language::Big5);
    EXPECT_EQ(big5.encode(u"A資本", 10), QByteArray("A\xB8\xEA\xA5\xBB"));
    EXPECT_EQ(big5.encode(u"A資本", 4), QByteArray("A\xB8\xEA"));
    EXPECT_EQ(big5.encode(u"A資本", 2), QByteArray("A"));
    // Neither an emoji (two UTF-16 units) nor a Thai letter is in Big5.
    EXPECT_EQ(big5.encode(QStringLiteral("x\U0001F600ก"), 10), QByteArray("x??"));
    EXPECT_EQ(CodePage(Language::English).encode(u"Café 本", 10), QByteArray("Caf\xE9 ?"));
    EXPECT_EQ(CodePage(Language::GB).encode(u"资本", 10), QByteArray("\xD7\xCA\xB1\xBE"));
}

TEST_F(ExportsTest, AFullDiskLeavesTheFileThatWasThere)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("TB.csv");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the report of last month");
    }
    for (const ExportFormat format : {ExportFormat::Csv, ExportFormat::Excel, ExportFormat::Lotus}) {
        const FileSizeLimit nearlyFull(100);
        EXPECT_THROW(writeReportFile(model, out, format, path), ExportError);
    }
    EXPECT_EQ(fileBytes(path), "the report of last month");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"TB.csv"}); // no temporary file left
}

TEST_F(ExportsTest, ADeviceIsWrittenInPlaceAndAFailingOneIsAnError)
{
    ASSERT_FALSE(QFileInfo(QStringLiteral("/dev/full")).isFile()) << "/dev/full has been replaced by a plain file";
    EXPECT_THROW(writeReportFile(model, out, ExportFormat::Csv, QStringLiteral("/dev/full")), ExportError);
    EXPECT_NO_THROW(writeReportFile(model, out, ExportFormat::Csv, QStringLiteral("/dev/null")));
    EXPECT_TRUE(QFileInfo(QStringLiteral("/dev/null")).exists() && !QFileInfo(QStringLiteral("/dev/null")).isFile());
}
