// Customer and vendor balances, outstanding invoices and aging: what each lists and leaves out,
// the aging buckets at their boundaries, and the totals.
#include "openitembooks.h"
#include "reports/aging.h"
#include "reports/partybalances.h"

#include <gtest/gtest.h>

namespace {

// The aging and balance tests are all measured against this fixed today.
const QDate today(2026, 3, 15);

// Money cells are formatted to two decimals and other cells are read as text. So "" marks a cell
// holding no amount, while "0.00" is an amount that came to zero.
QStringList column(const ReportModel &m, const char *name, bool groupHeaders = false)
{
    QStringList out;
    const int c = m.column(QString::fromLatin1(name));
    for (const ReportGroup &g : m.groups)
        for (const ReportLine &l : groupHeaders ? g.header : g.rows)
            out << (std::holds_alternative<Money>(l.cells[c]) ? l.money(c).toString(2) : l.text(c));
    return out;
}

} // namespace

// The days overdue are today minus the due date. Up to 0 days is bucket 0; 1–30, 31–60 and 61–90
// are buckets 1 to 3; 91 and over is bucket 4.
TEST(AgingBuckets, AnItemIsAgedByItsDueDateAtTheBoundariesOfEachBucket)
{
    const struct {
        int daysOverdue;
        int bucket;
    } cases[] = {{-5, 0}, {0, 0}, {1, 1}, {30, 1}, {31, 2}, {60, 2}, {61, 3}, {90, 3}, {91, 4}, {400, 4}};
    for (const auto &c : cases)
        EXPECT_EQ(agingBucket(today, today.addDays(-c.daysOverdue)), c.bucket) << c.daysOverdue << " days overdue";
}

TEST(CustomerAging, BucketsFollowTheDueDateAndOnlyCustomersOwingMoreThanHalfACentPrint)
{
    ReportBooks books;
    OpenItemBooks ar(books);
    ar.party("A1", "Due dates", "0", "1111");
    ar.party("A2", "Dated long ago, due lately", "0", "100");
    ar.party("A3", "Owes 0.004", "0", "0.004");
    ar.party("A4", "In credit", "0", "-50");
    ar.party("A5", "Over-paid item", "0", "20");
    ar.item({"I1", "A1", today, today, "1"});                          // due today: current
    ar.item({"I2", "A1", today.addDays(-40), today.addDays(-1), "10"}); // due yesterday
    ar.item({"I3", "A1", today.addDays(-60), today.addDays(-30), "100"});
    ar.item({"I4", "A1", today.addDays(-60), today.addDays(-31), "1000", "0"});
    ar.item({"I5", "A1", today.addDays(-120), today.addDays(-91), "50", "50"}); // paid: adds zero
    ar.item({"I6", "A2", today.addDays(-100), today.addDays(-10), "100"});
    ar.item({"I7", "A3", today.addDays(-100), today.addDays(-100), "0.004"});
    ar.item({"I8", "A4", today.addDays(-100), today.addDays(-100), "10", "60"});
    ar.item({"I9", "A5", today, today.addDays(10), "30"});
    ar.item({"I10", "A5", today.addDays(-70), today.addDays(-70), "10", "20"});

    const ReportModel m = customerAging(books.db(), {}, today);
    EXPECT_EQ(column(m, "ClientCode"), (QStringList{"A1", "A2", "A5"}));
    EXPECT_EQ(column(m, "Current"), (QStringList{"1.00", "", "30.00"}));
    EXPECT_EQ(column(m, "Over1To30"), (QStringList{"110.00", "100.00", ""}));
    EXPECT_EQ(column(m, "Over31To60"), (QStringList{"1000.00", "", ""}));
    EXPECT_EQ(column(m, "Over61To90"), (QStringList{"", "", "-10.00"}));
    EXPECT_EQ(column(m, "Over91"), (QStringList{"0.00", "", ""}));
    EXPECT_EQ(m.summary->money(m.column(u"Over1To30")), money("210"));
    EXPECT_EQ(m.summary->money(m.column(u"Over61To90")), money("-10"));
}

// A balance is the opening plus journal debits minus credits up to the date. A2 is 100+50−150 = 0
// and A3 is −75.50, while A1's 999 dated 20 March counts only when no date is given (500+999 =
// 1499). At 31 January, A2 still has 100, and the zero-balance A3 and A4 are dropped.
TEST(CustomerBalance, OpeningBalancePlusTheJournalUpToTheDateWithZeroBalancesAsAsked)
{
    ReportBooks books;
    OpenItemBooks ar(books);
    ar.party("A1", "Opening only", "500");
    ar.party("A2", "Cancels out", "100");
    ar.party("A3", "In credit", "0");
    ar.party("A4", "Never traded");
    ar.journal({"GV1", "A2", {2026, 2, 1}, "I1", "In", "50", "0"});
    ar.journal({"AR1", "A2", {2026, 3, 1}, "AR1", "PM", "0", "150"});
    ar.journal({"AR2", "A3", {2026, 3, 1}, "AR2", "PM", "0", "75.5"});
    ar.journal({"GV2", "A1", {2026, 3, 20}, "I2", "In", "999", "0"}); // after the date

    const struct {
        const char *what;
        CustomerBalanceCriteria criteria;
        QStringList codes;
        QStringList balances;
        const char *total;
    } cases[] = {
        {"every customer", {"", "", today, true}, {"A1", "A2", "A3", "A4"}, {"500.00", "0.00", "-75.50", "0.00"}, "424.50"},
        {"without zero balances", {"", "", today, false}, {"A1", "A3"}, {"500.00", "-75.50"}, "424.50"},
        {"before the first movement", {"", "", {2026, 1, 31}, false}, {"A1", "A2"}, {"500.00", "100.00"}, "600.00"},
        {"no date: everything", {"A1", "A1", {}, true}, {"A1"}, {"1499.00"}, "1499.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ReportModel m = customerBalance(books.db(), c.criteria);
        EXPECT_EQ(column(m, "ClientCode"), c.codes);
        EXPECT_EQ(column(m, "Balance"), c.balances);
        EXPECT_EQ(m.summary->money(m.column(u"Balance")), money(c.total));
    }
}

// Both sides run through the same data. N3 still has 0.03 outstanding in local money but is
// settled in its own currency, and N4 is covered by discounts of 60+40, so both are left out. The
// credit note stays. Lines run in date order. The totals are ItemTotal 100−20+200 = 280 and
// Balance 100−20+150 = 230, and P2 and P3 have nothing to print.
TEST(OutstandingInvoices, ItemsSettledInTheirCurrencyOrByDiscountsAreLeftOutAndSoAreTheirParties)
{
    for (const bool payables : {false, true}) {
        SCOPED_TRACE(payables ? "vendors" : "customers");
        ReportBooks books;
        OpenItemBooks side(books, payables);
        side.party("P1", "Owes");
        side.party("P2", "All settled");
        side.party("P3", "Nothing at all");
        side.item({"N2", "P1", {2026, 3, 1}, {2026, 3, 31}, "200", "50"});
        side.item({"N1", "P1", {2026, 2, 1}, {2026, 3, 3}, "100"});
        // Settled in US dollars with three cents of exchange difference left in local money.
        side.item({"N3", "P1", {2026, 2, 5}, {2026, 3, 5}, "780.03", "780", "100", "100"});
        // Covered by its two discounts.
        side.item({"N4", "P1", {2026, 2, 6}, {2026, 3, 6}, "100", "0", nullptr, nullptr, "60", "40"});
        side.item({"N5", "P1", {2026, 2, 7}, {2026, 3, 7}, "-20"}); // a credit note
        side.item({"S1", "P2", {2026, 1, 1}, {2026, 1, 31}, "300", "300"});

        const ReportModel m = payables ? vendorUnpaid(books.db(), {}) : customerUnpaid(books.db(), {});
        ASSERT_EQ(m.groups.size(), 1);
        EXPECT_EQ(column(m, payables ? "VendorCode" : "ClientCode", true), QStringList{"P1"});
        EXPECT_EQ(column(m, "InvoiceNo"), (QStringList{"N1", "N5", "N2"}));
        EXPECT_EQ(column(m, "Balance"), (QStringList{"100.00", "-20.00", "150.00"}));
        const ReportLine &footer = m.groups[0].footer.front();
        EXPECT_EQ(footer.money(m.column(u"ItemTotal")), money("280"));
        EXPECT_EQ(footer.money(m.column(u"Paid")), money("50"));
        EXPECT_EQ(m.summary->money(m.column(u"Balance")), money("230"));
    }
}

// The stored current balance is printed, not one worked out from journals. An empty upper bound
// runs to the last vendor, and the heading shows it as V3. Column 2's total is 300+0−12.34 =
// 287.66.
TEST(VendorBalance, PrintsTheStoredBalanceOfEveryVendorToTheEndOfTheFile)
{
    ReportBooks books;
    OpenItemBooks ap(books, true);
    ap.party("V1", "Opening only", "300", "300");
    ap.party("V2", "Paid up", "0", "0");
    ap.party("V3", "Owed", "0", "-12.34");
    const ReportModel m = vendorBalance(books.db(), {"V2", ""});
    EXPECT_EQ(column(m, "VendorCode"), (QStringList{"V2", "V3"}));
    EXPECT_EQ(column(m, "Balance"), (QStringList{"0.00", "-12.34"}));
    EXPECT_EQ(m.fields[0].text, "V2 - V3");
    EXPECT_EQ(vendorBalance(books.db(), {}).summary->money(2), money("287.66"));
}
