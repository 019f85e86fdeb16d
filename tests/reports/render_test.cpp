// Reports drawn on pages: every ledger report becomes a PDF whose text can be read back, long
// reports run over several pages, and a layout file beside the program replaces the built-in
// layout of its language only.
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
#include <QProcess>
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

QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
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
