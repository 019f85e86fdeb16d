// The chart of accounts list and the trial balance on small books: which accounts they list,
// on which side an amount lands, the closing stock account, the ranges and defaults.
#include "reportbooks.h"
#include "reports/chartlist.h"
#include "reports/reportcriteria.h"
#include "reports/trialbalance.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

namespace {

QStringList codes(const ReportModel &m)
{
    QStringList out;
    for (const ReportLine *row : m.details())
        out << row->text(m.column(u"AccountCode"));
    return out;
}

const ReportLine *rowOf(const ReportModel &m, const QString &code)
{
    for (const ReportLine *row : m.details())
        if (row->text(m.column(u"AccountCode")) == code)
            return row;
    return nullptr;
}

class TrialBalanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        books.account("1000", "Cash", "15");
        books.account("1200", "Debtors", "15");
        books.account("1400", "Closing stock", "15");
        books.account("2000", "Creditors", "35");
        books.account("4000", "Sales", "50");
        books.account("8100", "Rent", "80");
        books.account("8900", "Sundries", "80");
        books.controls("1400", "1410");
        books.movements("1000", {{"00", "1000"}, {"02", "500"}, {"03", "-300"}});
        books.movements("1200", {{"01", "250.50"}});
        books.movements("1400", {{"00", "800"}, {"03", "50"}});
        books.movements("2000", {{"00", "-1000"}, {"03", "-120"}});
        books.movements("4000", {{"02", "-750.50"}, {"03", "-100"}});
        books.movements("8100", {{"03", "470"}});
        books.movements("8900", {});
    }
    ReportBooks books;
};

} // namespace

TEST_F(TrialBalanceTest, ListsAccountsWithAMovementOrABalanceAndNeverTheClosingStock)
{
    const ReportModel m = trialBalance(books.db(), {"03"});
    // 8900 has neither; 1200 only a year-to-date balance; 1400 is the closing stock account.
    EXPECT_EQ(codes(m), (QStringList{"1000", "1200", "2000", "4000", "8100"}));
    const ReportLine *debtors = rowOf(m, "1200");
    ASSERT_TRUE(debtors);
    EXPECT_TRUE(debtors->isEmpty(m.column(u"TempCurDr")));
    EXPECT_TRUE(debtors->isEmpty(m.column(u"TempCurCr")));
    EXPECT_EQ(debtors->money(m.column(u"TempDr")), money("250.50"));
    EXPECT_EQ(debtors->text(m.column(u"AccountName")), "Debtors");
}

TEST_F(TrialBalanceTest, SplitsMovementAndBalanceIntoTheirOwnSides)
{
    const ReportModel m = trialBalance(books.db(), {"03"});
    // Cash: a debit balance of 1,200 after a credit movement of 300.
    const ReportLine *cash = rowOf(m, "1000");
    ASSERT_TRUE(cash);
    EXPECT_TRUE(cash->isEmpty(m.column(u"TempCurDr")));
    EXPECT_EQ(cash->money(m.column(u"TempCurCr")), money("300"));
    EXPECT_EQ(cash->money(m.column(u"TempDr")), money("1200"));
    EXPECT_TRUE(cash->isEmpty(m.column(u"TempCr")));
    // Sales: credits print as positive amounts in the credit columns.
    const ReportLine *sales = rowOf(m, "4000");
    ASSERT_TRUE(sales);
    EXPECT_EQ(sales->money(m.column(u"TempCurCr")), money("100"));
    EXPECT_EQ(sales->money(m.column(u"TempCr")), money("850.50"));
}

TEST_F(TrialBalanceTest, TotalsEveryColumnOfThePrintedRows)
{
    const ReportModel m = trialBalance(books.db(), {"03"});
    ASSERT_TRUE(m.summary);
    EXPECT_EQ(m.summary->money(m.column(u"TempCurDr")), money("470"));
    EXPECT_EQ(m.summary->money(m.column(u"TempCurCr")), money("520"));
    EXPECT_EQ(m.summary->money(m.column(u"TempDr")), money("1920.50"));
    EXPECT_EQ(m.summary->money(m.column(u"TempCr")), money("1970.50"));
    EXPECT_EQ(m.summary->ruleBelow, Rule::Double);
}

TEST_F(TrialBalanceTest, HeadsThePeriodWithItsDatesAndTakesTheLastPeriodWhenNoneIsChosen)
{
    const ReportModel chosen = trialBalance(books.db(), {"03"});
    ASSERT_EQ(chosen.fields.size(), 1);
    EXPECT_EQ(chosen.fields[0].text, "03; 01/03/2026 - 31/03/2026");
    EXPECT_EQ(chosen.company, "Tamrik Trading Ltd");

    const ReportModel last = trialBalance(books.db(), {});
    EXPECT_EQ(last.fields[0].text, "12; 01/12/2026 - 31/12/2026");
    EXPECT_EQ(rowOf(last, "1000")->money(last.column(u"TempDr")), money("1200"));
}

TEST(ReportPeriods, ProposeThePeriodOfTodayElseTheLastAndEndRangesAtTheYearsLastPeriod)
{
    ReportBooks sixMonths(6);
    EXPECT_EQ(proposedPeriod(sixMonths.db(), QDate(2026, 4, 30)), "04");
    EXPECT_EQ(proposedPeriod(sixMonths.db(), QDate(2026, 7, 1)), "06");
    EXPECT_EQ(proposedPeriod(sixMonths.db(), QDate(2025, 12, 31)), "06");
    // A year of six periods ends at "06", not at "12".
    EXPECT_EQ(lastPeriodCode(sixMonths.db()), "06");
    const PeriodRange all = PeriodRange::normalised(sixMonths.db(), {}, {});
    EXPECT_EQ(all.from, "00");
    EXPECT_EQ(all.to, "06");
    const PeriodRange swapped = PeriodRange::normalised(sixMonths.db(), "05", "02");
    EXPECT_EQ(swapped.from, "02");
    EXPECT_EQ(swapped.to, "05");
}

TEST(ChartList, ListsTheRangeWithTypeNamesOnlyForTheFifteenTypes)
{
    ReportBooks books;
    books.account("1000", "Cash", "15");
    books.account("1900", "Suspense", "19");
    books.account("4500", "Reserves", "45");
    books.account("9000", "Other", "90");
    // Codes after "z" still belong to an open range.
    books.account(QStringLiteral("應收"), "Receivable", "15");

    const struct {
        const char *from;
        const char *to;
        QStringList expected;
    } cases[] = {
        {"", "", {"1000", "1900", "4500", "9000", QStringLiteral("應收")}},
        {"1900", "", {"1900", "4500", "9000", QStringLiteral("應收")}},
        {"", "4500", {"1000", "1900", "4500"}},
        {"4500", "1900", {"1900", "4500"}},
        {"1900", "1900", {"1900"}},
    };
    for (const auto &c : cases) {
        const ReportModel m = chartOfAccountsList(books.db(), {c.from, c.to});
        EXPECT_EQ(codes(m), c.expected) << c.from << " to " << c.to;
    }

    const ReportModel m = chartOfAccountsList(books.db(), {});
    const int type = m.column(u"TypeName");
    EXPECT_EQ(rowOf(m, "1000")->cells[type], ReportValue(Caption{"15"}));
    EXPECT_TRUE(rowOf(m, "1900")->isEmpty(type));
    EXPECT_EQ(rowOf(m, "4500")->cells[type], ReportValue(Caption{"45"}));
}
