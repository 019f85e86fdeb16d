// The profit and loss account and the balance sheet: sections by account type, the signs, the
// stock values of the period and of the year, and the net profit both statements show.
#include "reportbooks.h"
#include "reports/balancesheet.h"
#include "reports/profitandloss.h"
#include "reports/reportoutput.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

namespace {

struct Figure {
    Money period;
    Money ytd;
    bool operator==(const Figure &) const = default;
};

void PrintTo(const Figure &f, std::ostream *os) { *os << f.period.toString().toStdString() << " / " << f.ytd.toString().toStdString(); }

Figure figureOf(const ReportModel &m, const ReportLine &line)
{
    return {line.money(m.column(u"CurrentPeriod")), line.money(m.column(u"YearToDate"))};
}

// The line whose name cell is the caption, or the account name.
const ReportLine *lineNamed(const ReportModel &m, const ReportValue &name)
{
    for (const ReportLine *line : m.lines())
        if (line->cells[0] == name)
            return line;
    return nullptr;
}

Figure figure(const ReportModel &m, const ReportValue &name)
{
    const ReportLine *line = lineNamed(m, name);
    return line ? figureOf(m, *line) : Figure{Money::fromWhole(-999999), Money::fromWhole(-999999)};
}

// The account names of a group's detail rows.
QStringList namesIn(const ReportModel &m, int group)
{
    QStringList out;
    for (const ReportLine &row : m.groups.value(group).rows)
        out << row.text(0);
    return out;
}

// The index of the group whose first heading is the caption.
int groupHeaded(const ReportModel &m, const char16_t *key)
{
    for (int g = 0; g < m.groups.size(); ++g)
        if (!m.groups[g].header.isEmpty() && m.groups[g].header.first().cells[0] == ReportValue(Caption{QString::fromUtf16(key)}))
            return g;
    return -1;
}

Figure of(const char *period, const char *ytd) { return {money(period), money(ytd)}; }

class StatementsTest : public ::testing::Test {
protected:
    void SetUp() override { bookTradingQuarter(books); }
    ReportBooks books;
};

} // namespace

TEST_F(StatementsTest, BothStatementsShowTheSameNetProfitAndTheBalanceSheetBalances)
{
    for (const char *period : {"01", "02", "03"}) {
        const ReportModel pnl = profitAndLoss(books.db(), {period});
        const ReportModel bs = balanceSheet(books.db(), {period});
        ASSERT_TRUE(pnl.summary);
        ASSERT_TRUE(bs.summary);
        const Figure netProfit = figureOf(pnl, *pnl.summary);
        EXPECT_EQ(figure(bs, Caption{"TDlgBalanceSheet.ProfitAndLoss"}), netProfit) << period;
        // Everything but the closing stock is double entry, and the profit takes the closing
        // stock in: the year-to-date assets equal the liabilities and equities.
        EXPECT_EQ(figure(bs, Caption{"TDlgBalanceSheet.TotalAssets"}).ytd, figureOf(bs, *bs.summary).ytd) << period;
    }
    // Year to March: sales 9,500 + interest 75 - (purchases 8,000 + carriage 120.25 + opening
    // 3,000 - closing 2,600) - advertising 800 - rent 1,500 - depreciation 400 - charges 35.50.
    const ReportModel march = profitAndLoss(books.db(), {"03"});
    EXPECT_EQ(figureOf(march, *march.summary).ytd, money("-1680.75"));
    // March alone: interest 75 - (opening 2,200 - closing 2,600) - depreciation 200.
    EXPECT_EQ(figureOf(march, *march.summary).period, money("275"));
}

TEST_F(StatementsTest, CostOfSalesTakesOpeningStockOfTheYearInTheFirstPeriodAndLastPeriodsClosingLater)
{
    const ReportModel january = profitAndLoss(books.db(), {"01"});
    EXPECT_EQ(figure(january, Caption{"TDlgProfitLoss.OpeningStock"}), of("3000", "3000"));
    EXPECT_EQ(figure(january, Caption{"TDlgProfitLoss.LessClosingStock"}), of("2500", "2500"));
    EXPECT_EQ(figure(january, Caption{"TDlgProfitLoss.TotalCOGS"}), of("8620.25", "8620.25"));

    const ReportModel february = profitAndLoss(books.db(), {"02"});
    EXPECT_EQ(figure(february, Caption{"TDlgProfitLoss.OpeningStock"}), of("2500", "3000"));
    EXPECT_EQ(figure(february, Caption{"TDlgProfitLoss.LessClosingStock"}), of("2200", "2200"));
    EXPECT_EQ(figure(february, Caption{"TDlgProfitLoss.TotalCOGS"}), of("300", "8920.25"));
}

TEST_F(StatementsTest, AMissingStockRowCountsAsZero)
{
    books.removeBalanceRow("1410", "02");
    books.removeBalanceRow("1400", "01");
    const ReportModel february = profitAndLoss(books.db(), {"02"});
    EXPECT_EQ(figure(february, Caption{"TDlgProfitLoss.OpeningStock"}), of("0", "0"));
    EXPECT_EQ(figure(february, Caption{"TDlgProfitLoss.LessClosingStock"}), of("2200", "2200"));
}

TEST_F(StatementsTest, AccountsLandInTheSectionsOfTheirTypes)
{
    const ReportModel pnl = profitAndLoss(books.db(), {"03"});
    EXPECT_EQ(namesIn(pnl, groupHeaded(pnl, u"TDlgProfitLoss.Income")), QStringList{"Sales"});
    EXPECT_EQ(namesIn(pnl, groupHeaded(pnl, u"TDlgProfitLoss.COGS")), (QStringList{"Purchases", "Carriage inwards"}));
    EXPECT_EQ(namesIn(pnl, groupHeaded(pnl, u"TDlgProfitLoss.OtherIncome")), QStringList{"Interest received"});
    EXPECT_EQ(namesIn(pnl, groupHeaded(pnl, u"TDlgProfitLoss.Less")), QStringList{"Advertising"});
    EXPECT_EQ(namesIn(pnl, groupHeaded(pnl, u"TDlgProfitLoss.ManagementExpenses")), (QStringList{"Rent", "Depreciation"}));
    EXPECT_EQ(namesIn(pnl, groupHeaded(pnl, u"TDlgProfitLoss.OtherExpenses")), QStringList{"Bank charges"});
    // Income is shown positive, costs as they stand.
    EXPECT_EQ(figure(pnl, QStringLiteral("Sales")), of("0", "9500"));
    EXPECT_EQ(figure(pnl, QStringLiteral("Carriage inwards")), of("0", "120.25"));

    const ReportModel bs = balanceSheet(books.db(), {"03"});
    EXPECT_EQ(namesIn(bs, groupHeaded(bs, u"TDlgBalanceSheet.CurrentAssets")),
              (QStringList{"Bank", "Debtors", "Closing stock"}));
    EXPECT_EQ(namesIn(bs, groupHeaded(bs, u"TDlgBalanceSheet.Investments")), QStringList{"Shares held"});
    EXPECT_EQ(namesIn(bs, groupHeaded(bs, u"TDlgBalanceSheet.FixedAssets")), QStringList{"Vans"});
    EXPECT_EQ(namesIn(bs, groupHeaded(bs, u"TDlgBalanceSheet.Less")), QStringList{"Vans depreciation"});
    EXPECT_EQ(namesIn(bs, groupHeaded(bs, u"TDlgBalanceSheet.Liabilities")), QStringList{"Creditors"});
    EXPECT_EQ(namesIn(bs, groupHeaded(bs, u"TDlgBalanceSheet.LongTermLiabilities")), QStringList{"Bank loan"});
    EXPECT_EQ(namesIn(bs, groupHeaded(bs, u"TDlgBalanceSheet.OwnersEquities")),
              (QStringList{"Capital", "General reserve"}));
    // Liabilities and equities are shown positive.
    EXPECT_EQ(figure(bs, QStringLiteral("General reserve")), of("0", "3000"));
    EXPECT_EQ(figure(bs, QStringLiteral("Bank loan")), of("0", "10000"));
}

TEST_F(StatementsTest, DepreciationLowersTheAssetsAndTheOpeningStockIsNoAsset)
{
    const ReportModel bs = balanceSheet(books.db(), {"03"});
    EXPECT_EQ(figure(bs, QStringLiteral("Vans depreciation")), of("-200", "-400"));
    ReportOutput out;
    const ReportLine *depreciation = lineNamed(bs, QStringLiteral("Vans depreciation"));
    EXPECT_EQ(out.cellText(bs, *depreciation, 2), "(400.00)");
    // Bank 20,000 - 2,000 - 1,620.25 + 6,000 - 835.50 + 75 - 1,000 = 20,619.25; debtors 3,500;
    // closing stock 2,600; shares 1,000; vans 12,000 less 400.
    EXPECT_EQ(figure(bs, Caption{"TDlgBalanceSheet.TotalAssets"}).ytd, money("39319.25"));
    EXPECT_FALSE(lineNamed(bs, QStringLiteral("Opening stock")));
    EXPECT_EQ(figure(bs, QStringLiteral("Closing stock")), of("400", "2600"));
}

TEST_F(StatementsTest, AQuietPeriodPrintsBalancesWithZeroMovementsBlankOnlyOnTheProfitAndLoss)
{
    const ReportModel bs = balanceSheet(books.db(), {"04"});
    const ReportLine *vans = lineNamed(bs, QStringLiteral("Vans"));
    ASSERT_TRUE(vans);
    ReportOutput out;
    EXPECT_EQ(out.cellText(bs, *vans, 1), "0.00");
    EXPECT_EQ(out.cellText(bs, *vans, 2), "12,000.00");

    const ReportModel pnl = profitAndLoss(books.db(), {"04"});
    const ReportLine *sales = lineNamed(pnl, QStringLiteral("Sales"));
    ASSERT_TRUE(sales);
    EXPECT_EQ(out.cellText(pnl, *sales, 1), "");
    EXPECT_EQ(out.cellText(pnl, *sales, 2), "9,500.00");
    // Totals print their zeros.
    EXPECT_EQ(out.cellText(pnl, pnl.groups[0].footer[0], 1), "0.00");
}

TEST_F(StatementsTest, HeadsTheColumnsWithThePeriodAndTheYearToItsEnd)
{
    const ReportModel pnl = profitAndLoss(books.db(), {"02"});
    ReportOutput out;
    EXPECT_EQ(out.columnCaption(pnl, 1), "Report.CurrentPeriod HKD 01/02/2026 - 28/02/2026");
    EXPECT_EQ(out.columnCaption(pnl, 2), "Report.YearToDate HKD 01/01/2026 - 28/02/2026");
}
