// Reports drawn on pages: every ledger report becomes a PDF whose text can be read back (Chinese
// too, in the font of its language), figures print whole, Chinese and Latin texts share one
// baseline and stay clear of the rules, texts wrap inside their columns, long reports run over
// several pages with groups continued under their heading, and a layout file beside the program
// replaces the built-in layout of its language only.
#include "pdfpages.h"
#include "reportbooks.h"
#include "base/languagefile.h"
#include "reports/accountdetail.h"
#include "reports/balancesheet.h"
#include "reports/chartlist.h"
#include "reports/dailytransactions.h"
#include "reports/profitandloss.h"
#include "reports/render/reportlayout.h"
#include "reports/render/reportrenderer.h"
#include "reports/reportoutput.h"
#include "reports/trialbalance.h"
#include "support/qtprinters.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString dataDir = QStringLiteral(TAMRIK_SOURCE_DATA_DIR);

ReportOutput outputIn(Language language)
{
    ReportOutput out = ReportOutput::inLanguage(LanguageFiles::loadFromFolder(dataDir), language);
    out.printedAt = QDateTime(QDate(2026, 3, 31), QTime(17, 45));
    return out;
}

constexpr int Dpi = 300;
constexpr double PixelsPerMm = Dpi / 25.4;

// The first page in grey at 300 dpi.
QImage firstPage(const QString &path)
{
    const QString stem = path + QStringLiteral("-page");
    programOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-gray"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                                     QStringLiteral("-l"), QStringLiteral("1"), path, stem});
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

bool dark(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

// The first pixel row from the top (below from) that is dark over most of the width: a rule.
int ruleRow(const QImage &image, int from = 0)
{
    for (int y = from; y < image.height(); ++y) {
        int n = 0;
        for (int x = 0; x < image.width(); ++x)
            n += dark(image, x, y);
        if (n > image.width() * 0.8)
            return y;
    }
    return -1;
}

// The first and last rows with ink between the rows top and bottom, from the left to the right
// millimetre of the page; {-1, -1} without ink.
std::pair<int, int> inkRows(const QImage &image, double leftMm, double rightMm, int top, int bottom)
{
    int first = -1, last = -1;
    for (int y = top; y < bottom; ++y) {
        for (int x = int(leftMm * PixelsPerMm); x < int(rightMm * PixelsPerMm); ++x) {
            if (dark(image, x, y)) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        books.account("1000", "Bank", "15");
        books.account("4000", "Sales", "50");
        books.account("4100", QStringLiteral("銷售收益"), "50");
        books.voucher("GV001", {2026, 3, 5}, {{"1000", "1250.75", "0", "cash sale"}, {"4000", "0", "1000"}, {"4100", "0", "250.75"}});
        books.save();
    }
    ReportBooks books;
    QTemporaryDir dir;
};

} // namespace

TEST_F(RenderTest, EveryReportBecomesAPdfWithItsTitleAndFigures)
{
    const ReportOutput out = outputIn(Language::English);
    const struct {
        ReportModel model;
        const char *title;
        const char *figure;
    } reports[] = {
        {chartOfAccountsList(books.db(), {}), "Chart of Account List", "Current Assets"},
        {trialBalance(books.db(), {"03"}), "Trial Balance", "1,250.75"},
        {profitAndLoss(books.db(), {"03"}), "Profit and Loss Account", "1,250.75"},
        {balanceSheet(books.db(), {"03"}), "Balance Sheet", "1,250.75"},
        {dailyTransactions(books.db(), {}), "General Ledger Daily Transaction Report", "cash sale"},
        {accountDetail(books.db(), {}), "General Ledger Account Transaction Report", "1,250.75"},
    };
    for (const auto &r : reports) {
        const QString path = dir.filePath(r.model.exportName + ".pdf");
        writeReportPdf(r.model, builtInLayout(r.model), out, path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << r.title;
        EXPECT_TRUE(file.read(5) == "%PDF-") << r.title;
        const QString text = pdfText(path);
        EXPECT_TRUE(text.contains(QLatin1String(r.title))) << r.title << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(r.figure))) << r.title;
        EXPECT_TRUE(text.contains(QStringLiteral("Tamrik Trading Ltd"))) << r.title;
        EXPECT_TRUE(text.contains(QStringLiteral("Page: 1"))) << r.title;
        EXPECT_TRUE(text.contains(QStringLiteral("31/03/2026 17:45"))) << r.title;
    }
}

TEST_F(RenderTest, FiguresPrintWholeInTheFontTheyAreDrawnIn)
{
    ReportBooks big;
    big.account("1000", "Bank", "15");
    big.account("4000", "Sales", "50");
    big.voucher("GV001", {2026, 3, 5}, {{"1000", "145678901.23", "0"}, {"4000", "0", "145678901.23"}});
    big.save();
    const ReportModel tb = trialBalance(big.db(), {"03"});
    ReportLayout narrow = builtInLayout(tb);
    for (const char *column : {"TempCurDr", "TempCurCr", "TempDr", "TempCr"})
        narrow.columnsMm.insert(column, 12);
    ReportLayout tiny = builtInLayout(tb);
    for (auto it = tiny.columnsMm.begin(); it != tiny.columnsMm.end(); ++it)
        *it = 60;
    const ReportModel detail = accountDetail(big.db(), {});
    const ReportModel daily = dailyTransactions(big.db(), {});
    const struct {
        const char *what;
        const ReportModel &model;
        ReportLayout layout;
    } cases[] = {
        {"bold totals of the trial balance", tb, builtInLayout(tb)},
        {"columns narrower than a figure", tb, narrow},
        {"columns wider than the page together", tb, tiny},
        {"account totals and balances", detail, builtInLayout(detail)},
        {"report totals", daily, builtInLayout(daily)},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QStringLiteral("figures.pdf"));
        writeReportPdf(c.model, c.layout, outputIn(Language::English), path);
        const QString text = pdfText(path);
        EXPECT_TRUE(text.contains(QStringLiteral("145,678,901.23"))) << c.what << "\n" << text.toStdString();
    }
}

TEST_F(RenderTest, ChineseCaptionsReadBackExactlyAndPrintInTheFontOfTheirLanguage)
{
    const LanguageFiles files = LanguageFiles::loadFromFolder(dataDir);
    const ReportModel tb = trialBalance(books.db(), {"03"});
    const ReportModel detail = accountDetail(books.db(), {});
    for (const Language language : {Language::Big5, Language::GB}) {
        const QString path = dir.filePath(QStringLiteral("chinese.pdf"));
        for (const ReportModel *m : {&tb, &detail}) {
            writeReportPdf(*m, builtInLayout(*m, language), outputIn(language), path);
            const QString text = pdfText(path);
            // 科目 holds 目, which Noto CJK draws with the glyph of the radical U+2F6C too.
            for (const char16_t *key : {u"Report.AccountCode", u"Report.AccountName", u"Report.PrintAt",
                                        u"Report.Debit", u"Report.Credit"}) {
                const QString caption = files.text(key, language);
                EXPECT_TRUE(text.contains(caption)) << caption.toStdString() << "\n" << text.toStdString();
            }
            EXPECT_TRUE(text.contains(files.text(m->title.key, language))) << text.toStdString();
        }
        const QString fonts = programOutput(QStringLiteral("pdffonts"), {path});
        EXPECT_TRUE(fonts.contains(language == Language::GB ? QStringLiteral("CJKSC") : QStringLiteral("CJKTC")))
            << fonts.toStdString();
    }
}

// One row of a Latin and a Chinese text side by side, and column titles of two lines below a
// title, drawn at 300 dpi: the texts' ink is centred on one line, and the rule under the column
// titles has clear paper above it.
TEST_F(RenderTest, ChineseAndLatinTextsShareABaselineAndTitlesStayClearOfTheRule)
{
    ReportModel m;
    m.name = QStringLiteral("test");
    m.columns = {textColumn(QStringLiteral("Code"), {}), textColumn(QStringLiteral("Name"), {})};
    m.columns[0].heading = {QStringLiteral("科目"), QStringLiteral("編號")};
    m.columns[1].heading = {QStringLiteral("Account"), QStringLiteral("Name")};
    ReportLine row = m.newLine();
    row.cells = {QStringLiteral("HHHH"), QStringLiteral("目目目目")};
    m.groups << ReportGroup{{}, {row}, {}};
    ReportLayout layout = builtInLayout(m, Language::Big5);
    layout.columnsMm = {{QStringLiteral("Code"), 30}, {QStringLiteral("Name"), 60}};
    const QString path = dir.filePath(QStringLiteral("baseline.pdf"));
    writeReportPdf(m, layout, outputIn(Language::Big5), path);
    const QImage page = firstPage(path);
    ASSERT_FALSE(page.isNull());

    const double left = layout.marginsMm.left();
    const int rule = ruleRow(page);
    ASSERT_GT(rule, 0);
    const auto [titleTop, titleBottom] = inkRows(page, left, left + 30, 0, rule);
    ASSERT_GE(titleTop, 0);
    EXPECT_LT(titleBottom, rule - int(0.2 * PixelsPerMm)) << "the rule touches the column titles";

    const int below = rule + 3;
    const auto [latinTop, latinBottom] = inkRows(page, left, left + 30, below, below + int(10 * PixelsPerMm));
    const auto [chineseTop, chineseBottom] = inkRows(page, left + 32, left + 92, below, below + int(10 * PixelsPerMm));
    ASSERT_GE(latinTop, 0);
    ASSERT_GE(chineseTop, 0);
    const double offsetMm = ((chineseTop + chineseBottom) - (latinTop + latinBottom)) / 2.0 / PixelsPerMm;
    EXPECT_LT(std::abs(offsetMm), 0.25) << "Chinese ink centred " << offsetMm << " mm off the Latin";
}

TEST_F(RenderTest, ChineseTextsAndLatinDigitsBothStayText)
{
    const ReportModel tb = trialBalance(books.db(), {"03"});
    const QString path = dir.filePath("CTB.pdf");
    writeReportPdf(tb, builtInLayout(tb), outputIn(Language::Big5), path);
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("試算表")));
    EXPECT_TRUE(text.contains(QStringLiteral("銷售收益")));
    EXPECT_TRUE(text.contains(QStringLiteral("1,250.75")));
}

TEST_F(RenderTest, ALongListingRunsOverPagesEachWithItsHeading)
{
    for (int i = 0; i < 60; ++i)
        books.journalRow(QStringLiteral("GV1%1").arg(i, 2, 10, QLatin1Char('0')), 1, {2026, 3, 10}, "1000", "1", "0");
    const ReportModel m = dailyTransactions(books.db(), {});
    const QString path = dir.filePath("DailyJnl.pdf");
    writeReportPdf(m, builtInLayout(m), outputIn(Language::English), path);
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Page: 2")));
    EXPECT_GE(text.count(QStringLiteral("General Ledger Daily Transaction Report")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("GV159")));
}

// An account over several pages, for every length around a page's capacity: each page after the
// first goes on with the account's heading marked as continued and the balance brought forward
// (the balance before its first line), and the account's totals never open a page alone.
TEST_F(RenderTest, AnAccountContinuedOnANewPageRepeatsItsHeadingWithTheBalanceBroughtForward)
{
    static const QRegularExpression dated(QStringLiteral("^\\s*\\d\\d/\\d\\d/\\d{4}\\s"));
    static const QRegularExpression figures(QStringLiteral("[\\d,]+\\.\\d\\d"));
    const auto amount = [](const QString &line) {
        QString last;
        for (auto it = figures.globalMatch(line); it.hasNext();)
            last = it.next().captured();
        return QString(last).remove(u',').toDouble();
    };
    int continued = 0;
    for (int rows = 44; rows <= 64; ++rows) {
        ReportBooks many;
        many.account("1000", "Bank", "15");
        for (int i = 0; i < rows; ++i)
            many.journalRow(QStringLiteral("GV%1").arg(i, 3, 10, QLatin1Char('0')), 1, {2026, 3, 10}, "1000", "1", "0");
        const ReportModel m = accountDetail(many.db(), {});
        const QString path = dir.filePath(QStringLiteral("detail.pdf"));
        writeReportPdf(m, builtInLayout(m), outputIn(Language::English), path);
        for (int p = 2; p <= pdfPageCount(path); ++p) {
            const QStringList lines = pageText(path, p).split(u'\n');
            const int heading = int(lines.indexOf(QRegularExpression(QStringLiteral(".*Bank \\(continued\\).*"))));
            ASSERT_GE(heading, 0) << rows << " rows, page " << p << "\n" << pageText(path, p).toStdString();
            ++continued;
            // The heading's balance prints on the line under its name, then the first row.
            QStringList below;
            for (int i = heading + 1; i < lines.size() && below.size() < 2; ++i)
                if (!lines[i].trimmed().isEmpty())
                    below << lines[i];
            ASSERT_EQ(below.size(), 2) << rows << " rows, page " << p;
            ASSERT_TRUE(dated.match(below[1]).hasMatch())
                << rows << " rows: page " << p << " opens with the totals\n" << pageText(path, p).toStdString();
            EXPECT_EQ(amount(below[1]), amount(below[0]) + 1) << rows << " rows, page " << p;
        }
    }
    EXPECT_GT(continued, 0);
}

TEST_F(RenderTest, ALayoutFileReplacesTheBuiltInLayoutOfItsLanguageOnly)
{
    const ReportModel tb = trialBalance(books.db(), {"03"});
    EXPECT_EQ(layoutFileName(tb.templateName, Language::English), "ETB.RTM");
    EXPECT_EQ(layoutFileName(tb.templateName, Language::Big5), "CTB.RTM");
    EXPECT_EQ(layoutFileName(tb.templateName, Language::GB), "STB.RTM");

    ReportLayout gb = builtInLayout(tb);
    gb.orientation = QPageLayout::Landscape;
    gb.paper = QPageSize::A4;
    gb.captions.insert("TDlgTrialBalance.Title", "Trial Balance for the Board");
    saveLayout(gb, dir.filePath("STB.RTM"));

    const ReportLayout loaded = layoutFor(tb, dir.path(), Language::GB);
    EXPECT_EQ(loaded.orientation, QPageLayout::Landscape);
    EXPECT_EQ(loaded.paper, QPageSize::A4);
    EXPECT_EQ(loaded.columnsMm.value("TempDr"), 28);
    const ReportLayout english = layoutFor(tb, dir.path(), Language::English);
    EXPECT_EQ(english.paper, QPageSize::Letter);
    EXPECT_TRUE(english.captions.isEmpty());

    const QString path = dir.filePath("STB.pdf");
    writeReportPdf(tb, loaded, outputIn(Language::GB), path);
    EXPECT_TRUE(pdfText(path).contains(QStringLiteral("Trial Balance for the Board")));
}

TEST_F(RenderTest, AnUnreadableLayoutFileIsReportedWithItsName)
{
    const ReportModel tb = trialBalance(books.db(), {"03"});
    const struct {
        const char *text;
        const char *reason;
    } cases[] = {
        {"not json", "not a layout"},
        {R"({"format": "other"})", "not a layout"},
        {R"({"format": "tamrik-layout", "paper": "Napkin"})", "Unknown paper"},
        {R"({"format": "tamrik-layout", "columns_mm": {"TempDr": -3}})", "TempDr"},
    };
    for (const auto &c : cases) {
        QFile file(dir.filePath("ETB.RTM"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.text);
        file.close();
        try {
            (void)layoutFor(tb, dir.path(), Language::English);
            ADD_FAILURE() << c.text;
        } catch (const LayoutError &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains("ETB.RTM")) << e.what();
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String(c.reason))) << e.what();
        }
    }
}

// A name wider than its column wraps inside it on every line of a list, whatever the cell beside
// it holds: an empty contact or a payment printed blank leaves the column to the right free.
TEST_F(RenderTest, ATextWiderThanItsColumnWrapsInsideItWhateverTheCellBesideItHolds)
{
    const QString name = QStringLiteral("Kowloon Harbour International Trading and Shipping Company Limited");
    ReportModel m;
    m.name = QStringLiteral("test");
    m.columns = {textColumn(QStringLiteral("Code"), {}), textColumn(QStringLiteral("Name"), {}),
                 textColumn(QStringLiteral("Contact"), {}), moneyColumn(QStringLiteral("Pay"), {}, true)};
    m.columns[2].heading = {QStringLiteral("Contact")};
    const struct {
        LineKind kind;
        ReportValue contact;
        ReportValue pay;
    } lines[] = {
        {LineKind::Heading, QString(), {}},
        {LineKind::Detail, QStringLiteral("Mr Chan"), *Money::parse(u"5")},
        {LineKind::Detail, QString(), Money()},
    };
    ReportGroup g;
    for (const auto &l : lines) {
        ReportLine line = m.newLine(l.kind);
        line.cells = {QStringLiteral("C001"), name, l.contact, l.pay};
        g.rows << line;
    }
    m.groups << g;
    ReportLayout layout = builtInLayout(m);
    layout.columnsMm = {{QStringLiteral("Code"), 20}, {QStringLiteral("Name"), 40}, {QStringLiteral("Contact"), 40},
                        {QStringLiteral("Pay"), 30}};
    const QString path = dir.filePath(QStringLiteral("names.pdf"));
    writeReportPdf(m, layout, outputIn(Language::English), path);
    const QVector<PdfWord> words = pageWords(path, 1);
    double contact = 0;
    for (const PdfWord &w : words)
        if (w.text == u"Contact")
            contact = w.box.left();
    ASSERT_GT(contact, 0);
    const QStringList nameWords = name.split(u' ');
    int printed = 0;
    for (const PdfWord &w : words) {
        if (nameWords.contains(w.text)) {
            ++printed;
            EXPECT_LT(w.box.right(), contact) << w.text.toStdString() << " runs into the next column";
        }
    }
    EXPECT_EQ(printed, 3 * nameWords.size());
}
