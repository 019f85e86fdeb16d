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
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <csignal>
#include <gtest/gtest.h>
#include <map>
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

// A cell of a Lotus or Quattro sheet as a reader that knows only the published layout of the
// records sees it.
struct SheetCell {
    quint16 type = 0;   // 0x000E number, 0x000F label, 0x0010 formula
    quint8 format = 0;
    QByteArray text;    // a label's text, without its alignment prefix
    double value = 0;   // a number, or the constant a formula holds
    double result = -1; // a formula's stored result
};

struct Sheet {
    quint16 version = 0;
    std::map<std::pair<int, int>, SheetCell> cells; // by row and column
    QStringList faults;                              // records that break the layout
};

double f64At(const QByteArray &bytes, qsizetype at)
{
    return at + 8 <= bytes.size() ? qFromLittleEndian<double>(bytes.constData() + at) : -1;
}

char byteAt(const QByteArray &bytes, qsizetype at)
{
    return at < bytes.size() ? bytes[at] : '\0';
}

quint16 u16At(const QByteArray &bytes, qsizetype at)
{
    return at + 2 <= bytes.size() ? qFromLittleEndian<quint16>(bytes.constData() + at) : 0xFFFF;
}

// Lotus labels: the prefix ', the text, NUL. Quattro labels: the prefix, the text's length, the
// text, NUL. Formulas: the result, the length of the rest, for Quattro two offsets to the cell
// references after the code, then the code; ours is one constant (0x00, a double) and 0x03.
Sheet readSheet(const QByteArray &bytes)
{
    Sheet sheet;
    const std::vector<WorksheetRecord> recs = records(bytes);
    if (!recs.empty() && recs.front().type == 0x0000)
        sheet.version = u16At(recs.front().body, 0);
    const bool quattro = sheet.version == 0x5120;
    for (const WorksheetRecord &r : recs) {
        if (r.type < 0x000E || r.type > 0x0010)
            continue;
        const QByteArray &b = r.body;
        SheetCell cell;
        cell.type = r.type;
        cell.format = quint8(byteAt(b, 0));
        const int column = u16At(b, 1), row = u16At(b, 3);
        const QString where = QStringLiteral("row %1 column %2: ").arg(row).arg(column);
        if (r.type == 0x000E) {
            cell.value = f64At(b, 5);
        } else if (r.type == 0x000F) {
            const qsizetype start = quattro ? 7 : 6;
            const qsizetype length = quattro ? quint8(byteAt(b, 6)) : b.size() - 7;
            if (byteAt(b, 5) != '\'' || b.size() != start + length + 1 || !b.endsWith('\0'))
                sheet.faults << where + QStringLiteral("label ") + QString::fromLatin1(b.toHex());
            cell.text = b.mid(start, length);
        } else {
            cell.result = f64At(b, 5);
            const quint16 rest = u16At(b, 13);
            const qsizetype codeAt = quattro ? 19 : 15;
            const QByteArray code = b.mid(codeAt);
            const bool offsetsPastCode = !quattro || (u16At(b, 15) == rest && u16At(b, 17) == rest);
            if (b.size() != 15 + rest || !offsetsPastCode || code.size() != 10 || code[0] != 0x00 || code[9] != 0x03)
                sheet.faults << where + QStringLiteral("formula ") + QString::fromLatin1(b.toHex());
            cell.value = f64At(code, 1);
        }
        sheet.cells[{row, column}] = cell;
    }
    return sheet;
}

// The labels of a Lotus or Quattro sheet, as the bytes after the alignment prefix.
QList<QByteArray> sheetLabels(const QByteArray &sheet)
{
    QList<QByteArray> labels;
    for (const auto &[at, cell] : readSheet(sheet).cells)
        if (cell.type == 0x000F)
            labels << cell.text;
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
        const QByteArray bytes = reportToWorksheet(model, out, kind);
        const std::vector<WorksheetRecord> recs = records(bytes);
        ASSERT_GE(recs.size(), 3);
        EXPECT_EQ(recs.front().type, 0x0000);
        EXPECT_EQ(qFromLittleEndian<quint16>(recs.front().body.constData()), version);
        EXPECT_EQ(recs.back().type, 0x0001);
        EXPECT_TRUE(recs.back().body.isEmpty());

        // The year-to-date credit total: the last row, the last column, in the comma format.
        const WorksheetRecord &range = recs[1];
        const quint16 lastColumn = qFromLittleEndian<quint16>(range.body.constData() + 4);
        const quint16 lastRow = qFromLittleEndian<quint16>(range.body.constData() + 6);
        const Sheet sheet = readSheet(bytes);
        EXPECT_TRUE(sheet.faults.isEmpty()) << sheet.faults.join(u'\n').toStdString();
        ASSERT_TRUE(sheet.cells.count({lastRow, lastColumn}));
        const SheetCell &total = sheet.cells.at({lastRow, lastColumn});
        EXPECT_EQ(total.type, 0x0010);
        EXPECT_EQ(total.format, 0xC2);
        EXPECT_EQ(total.value, 1200.0);
        const QList<QByteArray> labels = sheetLabels(bytes);
        EXPECT_TRUE(labels.contains("Trial Balance"));
        EXPECT_TRUE(labels.contains("??")); // the Chinese name has no form in the DOS code page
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
    EXPECT_EQ(CodePage(Language::English).encode(u"Café 本", 10), QByteArray("Caf\x82 ?"));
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

namespace {

// Accounts named with every letter first and with each alignment prefix first, with amounts a
// reader keeping eight digits would round, of both signs.
class WorksheetFigures : public ::testing::Test {
protected:
    void book(const QStringList &names)
    {
        static const char *const amounts[] = {"459059693.97", "1277596.55", "-1277596.55", "0.01", "-0.99", "12345678901.23"};
        for (const QString &name : names) {
            const QString code = QString::number(1000 + m_accounts);
            books.account(code, name, QStringLiteral("15"));
            books.movements(code, {{"01", amounts[m_accounts++ % std::size(amounts)]}});
        }
    }
    void bookLatinNames()
    {
        QStringList names;
        for (char c = 'A'; c <= 'Z'; ++c)
            names << QStringLiteral("%1arbour Star Trading").arg(QLatin1Char(c));
        for (char c = 'a'; c <= 'z'; ++c)
            names << QStringLiteral("%1pple & Pear, Ltd").arg(QLatin1Char(c));
        names << "'Quoted" << "^Caret" << "\"Double\"" << "\\Back" << "1st Floor" << QStringLiteral("Café Noël");
        book(names);
    }
    void bookChineseNames()
    {
        book({QStringLiteral("資本"), QStringLiteral("香港貿易有限公司"), QStringLiteral("應收賬款 A"), QStringLiteral("銀行")});
    }
    [[nodiscard]] ReportModel model() { return trialBalance(books.db(), {"01"}); }

    ReportBooks books;

private:
    int m_accounts = 0;
};

// The sheet holds every cell of the report's grid where the grid has it: a label with the text
// in the code page of the language, an amount to the cent with no result that a reader would
// take instead of working it out; and nothing where the grid is empty.
void expectSheetHoldsGrid(const QByteArray &bytes, const ReportGrid &grid, Language language)
{
    const Sheet sheet = readSheet(bytes);
    EXPECT_TRUE(sheet.faults.isEmpty()) << sheet.faults.join(u'\n').toStdString();
    const CodePage codePage(language);
    int checked = 0;
    for (int r = 0; r < grid.rows.size(); ++r) {
        for (int c = 0; c < grid.rows[r].size(); ++c) {
            SCOPED_TRACE(QStringLiteral("row %1 column %2").arg(r).arg(c).toStdString());
            const ReportValue &v = grid.rows[r][c].value;
            const auto at = sheet.cells.find({r, c});
            if (std::holds_alternative<std::monostate>(v)) {
                EXPECT_TRUE(at == sheet.cells.end());
                continue;
            }
            ASSERT_TRUE(at != sheet.cells.end());
            const SheetCell &cell = at->second;
            if (const auto *text = std::get_if<QString>(&v)) {
                EXPECT_EQ(cell.type, 0x000F);
                EXPECT_EQ(cell.text, codePage.encode(*text, 239));
            } else if (const auto *m = std::get_if<Money>(&v)) {
                EXPECT_EQ(cell.type, 0x0010);
                EXPECT_EQ(Money::fromDoubleRounded(cell.value), *m);
                EXPECT_EQ(cell.result, 0.0);
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, grid.rows.size());
}

} // namespace

TEST_F(WorksheetFigures, EveryTextAndAmountIsInTheSheetAsTheReportHasIt)
{
    bookLatinNames();
    bookChineseNames();
    const ReportModel tb = model();
    for (const Language language : {Language::English, Language::Big5, Language::GB}) {
        const ReportOutput output = inLanguage(language);
        const ReportGrid grid = reportGrid(tb, output, GridHeading::Full);
        for (const WorksheetKind kind : {WorksheetKind::Lotus, WorksheetKind::Quattro}) {
            SCOPED_TRACE(languageTag(language).toStdString() + (kind == WorksheetKind::Lotus ? " wk1" : " wq1"));
            expectSheetHoldsGrid(reportToWorksheet(tb, output, kind), grid, language);
        }
    }
}

namespace {

// A CSV file as LibreOffice writes it: fields split at commas outside quotes, "" inside quotes.
QList<QStringList> csvRows(const QString &text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (quoted) {
            if (ch == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (ch == u'"') {
                quoted = false;
            } else {
                field += ch;
            }
        } else if (ch == u'"') {
            quoted = true;
        } else if (ch == u',') {
            row << field;
            field.clear();
        } else if (ch == u'\n') {
            rows << (row << field);
            row.clear();
            field.clear();
        } else if (ch != u'\r') {
            field += ch;
        }
    }
    if (!row.isEmpty() || !field.isEmpty())
        rows << (row << field);
    return rows;
}

// The sheet as LibreOffice reads it, by a headless conversion to UTF-8 CSV; infilter names the
// import filter and the code page it is asked for, as a user answers its question.
QList<QStringList> libreOfficeReads(const QString &file, const QString &infilter)
{
    QTemporaryDir work;
    QStringList args{QStringLiteral("-env:UserInstallation=file://") + work.filePath(QStringLiteral("profile")),
                     QStringLiteral("--headless")};
    if (!infilter.isEmpty())
        args << QStringLiteral("--infilter=") + infilter;
    args << QStringLiteral("--convert-to") << QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76")
         << QStringLiteral("--outdir") << work.path() << file;
    QProcess soffice;
    soffice.start(QStringLiteral("soffice"), args);
    if (!soffice.waitForFinished(180000) || soffice.exitCode() != 0)
        ADD_FAILURE() << "soffice failed: " << soffice.readAllStandardError().toStdString();
    const QString csv = work.filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".csv"));
    return csvRows(QString::fromUtf8(fileBytes(csv)));
}

void expectLibreOfficeReadsGrid(const QList<QStringList> &read, const ReportGrid &grid)
{
    ASSERT_EQ(read.size(), grid.rows.size());
    for (int r = 0; r < grid.rows.size(); ++r) {
        for (int c = 0; c < grid.rows[r].size(); ++c) {
            SCOPED_TRACE(QStringLiteral("row %1 column %2").arg(r).arg(c).toStdString());
            const QString field = read[r].value(c);
            const ReportValue &v = grid.rows[r][c].value;
            if (const auto *text = std::get_if<QString>(&v))
                EXPECT_EQ(field, *text);
            else if (const auto *m = std::get_if<Money>(&v))
                EXPECT_EQ(Money::parse(field), *m) << field.toStdString();
            else
                EXPECT_EQ(field, QString());
        }
    }
}

} // namespace

TEST_F(WorksheetFigures, LibreOfficeReadsTheAmountsToTheCentAndTheTextsWhole)
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        GTEST_SKIP() << "soffice (LibreOffice) is not installed here";
    bookLatinNames();
    const ReportModel tb = model();
    const ReportOutput output = english();
    const ReportGrid grid = reportGrid(tb, output, GridHeading::Full);
    QTemporaryDir dir;
    for (const char16_t *name : {u"wk1", u"wq1"}) {
        const ExportFormatInfo &format = *exportFormatNamed(name);
        const QString path = dir.filePath(QStringLiteral("TB") + format.extension);
        SCOPED_TRACE(path.toStdString());
        writeReportFile(tb, output, format.format, path);
        expectLibreOfficeReadsGrid(libreOfficeReads(path, {}), grid); // as a double click opens it
    }
}

TEST_F(WorksheetFigures, LibreOfficeReadsTraditionalChineseWhenToldItIsBig5)
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        GTEST_SKIP() << "soffice (LibreOffice) is not installed here";
    bookChineseNames();
    const ReportModel tb = model();
    const ReportOutput output = inLanguage(Language::Big5);
    const ReportGrid grid = reportGrid(tb, output, GridHeading::Full);
    QTemporaryDir dir;
    for (const auto &[name, filter] : {std::pair{u"wk1", "WPS_Lotus_Calc:CP950"}, std::pair{u"wq1", "WPS_QPro_Calc:CP950"}}) {
        const ExportFormatInfo &format = *exportFormatNamed(name);
        const QString path = dir.filePath(QStringLiteral("TB") + format.extension);
        SCOPED_TRACE(path.toStdString());
        writeReportFile(tb, output, format.format, path);
        expectLibreOfficeReadsGrid(libreOfficeReads(path, QString::fromLatin1(filter)), grid);
    }
}
