// The daily transaction and account detail reports over the journal: whole vouchers, ranges,
// opening balances before the period range, the running balance, the receivable and payable
// counterparty.
#include "reportbooks.h"
#include "reports/accountdetail.h"
#include "base/languagefile.h"
#include "reports/dailytransactions.h"
#include "reports/reportcriteria.h"
#include "reports/reportjson.h"
#include "reports/reportoutput.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

namespace {

// A detail line reduced to its journal number and account, compared as a pair. PrintTo makes gtest
// show a mismatch as JNL/ACCOUNT.
struct Row {
    QString jnlNo;
    QString account;
    bool operator==(const Row &) const = default;
};

void PrintTo(const Row &r, std::ostream *os) { *os << r.jnlNo.toStdString() << "/" << r.account.toStdString(); }

// Lines are taken in the order details() gives them across all groups, so the expected vectors
// also check the report's ordering.
std::vector<Row> rowsOf(const ReportModel &m)
{
    std::vector<Row> out;
    for (const ReportLine *row : m.details())
        out.push_back({row->text(m.column(u"JnlNo")), row->text(m.column(u"AccountCode"))});
    return out;
}

// The account is read from the first header line of each group, so every group must have at least
// one header line.
QStringList groupAccounts(const ReportModel &m)
{
    QStringList out;
    for (const ReportGroup &g : m.groups)
        out << g.header.first().text(m.column(u"AccountCode"));
    return out;
}

// Returns nullptr when no group has the account. The pointer points into m and is only valid while
// m lives.
const ReportGroup *groupOf(const ReportModel &m, const QString &account)
{
    for (const ReportGroup &g : m.groups)
        if (g.header.first().text(m.column(u"AccountCode")) == account)
            return &g;
    return nullptr;
}

// Each test starts from fresh books: Bank opens with 100, and four two-row vouchers move it by +50
// in January, −30 in February, +20 on 5 March and −5 on 20 March.
class JournalReportsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        books.account("1000", "Bank", "15");
        books.account("1200", "Debtors", "15");
        books.account("2000", "Creditors", "35");
        books.account("4000", "Sales", "50");
        books.account("8100", "Rent", "80");
        books.opening("1000", "100");
        books.voucher("GV001", {2026, 1, 15}, {{"1000", "50", "0", "cash sale"}, {"4000", "0", "50"}});
        books.voucher("GV002", {2026, 2, 10}, {{"8100", "30"}, {"1000", "0", "30", "rent"}});
        books.voucher("GV003", {2026, 3, 5}, {{"1000", "20"}, {"4000", "0", "20"}});
        books.voucher("GV004", {2026, 3, 20}, {{"8100", "5"}, {"1000", "0", "5"}});
        books.save();
    }
    ReportBooks books;
};

} // namespace

// GV005's second row is dated 1 April, yet it is listed, because a voucher with any row in the
// range is printed whole. The totals are Dr 20+5+7 = 32 and Cr 32, and there is one group per
// voucher.
TEST_F(JournalReportsTest, DailyReportPrintsEveryRowOfAVoucherDatedInTheRange)
{
    // A voucher whose second row was dated a day later (the row is outside the range).
    books.journalRow("GV005", 1, {2026, 3, 31}, "1200", "7", "0");
    books.journalRow("GV005", 2, {2026, 4, 1}, "4000", "0", "7");

    const ReportModel m = dailyTransactions(books.db(), {{2026, 3, 1}, {2026, 3, 31}});
    EXPECT_EQ(rowsOf(m), (std::vector<Row>{{"GV003", "1000"}, {"GV003", "4000"}, {"GV004", "8100"}, {"GV004", "1000"},
                                           {"GV005", "1200"}, {"GV005", "4000"}}));
    EXPECT_EQ(m.groups.size(), 3);
    ASSERT_TRUE(m.summary);
    EXPECT_EQ(m.summary->money(m.column(u"Dr")), money("32"));
    EXPECT_EQ(m.summary->money(m.column(u"Cr")), money("32"));
    const ReportLine &first = m.groups[0].rows[0];
    EXPECT_EQ(first.date(m.column(u"JnlDate")), QDate(2026, 3, 5));
    EXPECT_EQ(first.text(m.column(u"AccountName")), "Bank");
    EXPECT_EQ(first.text(m.column(u"Period")), "03");
    // The first field is the date range written day/month/year, and the second is the company's
    // currency.
    EXPECT_EQ(m.fields[0].text, "01/03/2026 - 31/03/2026");
    EXPECT_EQ(m.fields[1].text, "HKD");
}

TEST_F(JournalReportsTest, DailyReportTakesOpenAndSwappedDates)
{
    // Empty criteria list all eight journal rows and print the open ends as 01/01/1900 and
    // 01/01/2999. Dates given the wrong way round are read as 1 to 28 February.
    const ReportModel all = dailyTransactions(books.db(), {});
    EXPECT_EQ(all.details().size(), 8);
    EXPECT_EQ(all.fields[0].text, "01/01/1900 - 01/01/2999");
    const ReportModel swapped = dailyTransactions(books.db(), {{2026, 2, 28}, {2026, 2, 1}});
    EXPECT_EQ(rowsOf(swapped), (std::vector<Row>{{"GV002", "8100"}, {"GV002", "1000"}}));
}

TEST_F(JournalReportsTest, AccountDetailOpensWithThePeriodsBeforeTheRangeAndRunsTheBalance)
{
    // The criteria are the account range, the period range and whether to skip accounts without
    // movement. The opening line is the balance before period 03: 100+50−30 = 120. The running
    // balance is then 120+20 = 140 and 140−5 = 135, while the footer adds only the in-range debits
    // (20) and credits (5).
    const ReportModel m = accountDetail(books.db(), {"1000", "1000", "03", "03", true});
    ASSERT_EQ(m.groups.size(), 1);
    const ReportGroup &bank = m.groups[0];
    const int balance = m.column(u"Balance");
    // "00" 100, "01" +50, "02" -30.
    EXPECT_EQ(bank.header[0].money(balance), money("120"));
    ASSERT_EQ(bank.rows.size(), 2);
    EXPECT_EQ(bank.rows[0].money(balance), money("140"));
    EXPECT_EQ(bank.rows[1].money(balance), money("135"));
    EXPECT_EQ(bank.footer[0].money(m.column(u"Dr")), money("20"));
    EXPECT_EQ(bank.footer[0].money(m.column(u"Cr")), money("5"));
    EXPECT_EQ(m.fields[0].text, "1000 - 1000; 03 - 03");
}

// Three debits of 0.3333 give 0.9999, and a credit of 0.0001 then gives 0.9998. The money sums
// stay exact at four decimals with no drift.
TEST_F(JournalReportsTest, AccountDetailKeepsTheRunningBalanceExactToFourDecimals)
{
    books.account("1300", "Petty cash", "15");
    for (int i = 1; i <= 3; ++i)
        books.journalRow(QStringLiteral("PC%1").arg(i), 1, {2026, 4, i}, "1300", "0.3333", "0");
    books.journalRow("PC4", 1, {2026, 4, 4}, "1300", "0", "0.0001");
    const ReportModel m = accountDetail(books.db(), {"1300", "1300", "04", "04", true});
    ASSERT_EQ(m.groups.size(), 1);
    QStringList balances;
    for (const ReportLine &row : m.groups[0].rows)
        balances << row.money(m.column(u"Balance")).toString();
    EXPECT_EQ(balances, (QStringList{"0.3333", "0.6666", "0.9999", "0.9998"}));
}

TEST_F(JournalReportsTest, AccountDetailOrdersLinesByDateThenVoucherAndSwapsBounds)
{
    // GV000 is dated 5 March like GV003, so it comes before GV003 by voucher number even though
    // its row number is 3. Both bounds are also swapped, and the result must equal the straight
    // range.
    books.journalRow("GV000", 3, {2026, 3, 5}, "1000", "1", "0");
    const ReportModel m = accountDetail(books.db(), {"4000", "1000", "03", "01", true});
    EXPECT_EQ(groupAccounts(m), (QStringList{"1000", "4000"}));
    QStringList bank;
    for (const ReportLine &row : groupOf(m, "1000")->rows)
        bank << row.text(m.column(u"JnlNo"));
    EXPECT_EQ(bank, (QStringList{"GV001", "GV002", "GV000", "GV003", "GV004"}));
    // The same report as with the bounds the right way round.
    const ReportModel straight = accountDetail(books.db(), {"1000", "4000", "01", "03", true});
    EXPECT_EQ(rowsOf(m), rowsOf(straight));
}

TEST_F(JournalReportsTest, AccountDetailListsQuietAccountsOnlyWhenAskedTo)
{
    // In period 02 only Bank has movement, so with skipping on, Debtors and Creditors are left
    // out. With skipping off they appear with no rows, a zero opening and zero totals.
    const ReportModel skipping = accountDetail(books.db(), {"1000", "2000", "02", "02", true});
    EXPECT_EQ(groupAccounts(skipping), QStringList{"1000"});

    const ReportModel all = accountDetail(books.db(), {"1000", "2000", "02", "02", false});
    EXPECT_EQ(groupAccounts(all), (QStringList{"1000", "1200", "2000"}));
    const ReportGroup *debtors = groupOf(all, "1200");
    ASSERT_TRUE(debtors);
    EXPECT_TRUE(debtors->rows.isEmpty());
    EXPECT_EQ(debtors->header[0].money(all.column(u"Balance")), Money());
    EXPECT_EQ(debtors->footer[0].money(all.column(u"Dr")), Money());
    EXPECT_EQ(debtors->header[0].text(all.column(u"AccountName")), "Debtors");
}

TEST_F(JournalReportsTest, ReceivableAndPayableLinesNameTheFirstInvoiceAndTheParty)
{
    // AR001 carries two bills, INV-2 and INV-1, and the line shows INV-1. The payable line AP001
    // lists first on the same date. The party is printed as its code, two spaces and its name.
    books.db().exec(R"(INSERT INTO "client" ("ClientCode", "EName") VALUES ('C001', 'Lotus Florist'))");
    books.db().exec(R"(INSERT INTO "vendor" ("VendorCode", "EName") VALUES ('V001', 'Harbour Paper'))");
    books.db().exec(R"(INSERT INTO "ARJNL" ("JnlNo", "BillNo", "ClientCode") VALUES ('AR001', 'INV-2', 'C001'),)"
                    R"( ('AR001', 'INV-1', 'C001'))");
    books.db().exec(R"(INSERT INTO "ApJnl" ("JnlNo", "BillNo", "VendorCode") VALUES ('AP001', 'B-77', 'V001'))");
    books.journalRow("AR001", 1, {2026, 3, 9}, "1200", "80", "0", "AR");
    books.journalRow("AP001", 1, {2026, 3, 9}, "1200", "0", "10", "AP");
    const ReportModel m = accountDetail(books.db(), {"1200", "1200", "03", "03", true});
    ASSERT_EQ(m.details().size(), 2);
    const ReportLine &ar = *m.details()[1];
    const ReportLine &ap = *m.details()[0];
    EXPECT_EQ(ar.text(m.column(u"InvoiceNo")), "INV-1");
    EXPECT_EQ(ar.text(m.column(u"Party")), "C001  Lotus Florist");
    EXPECT_EQ(ap.text(m.column(u"InvoiceNo")), "B-77");
    EXPECT_EQ(ap.text(m.column(u"Party")), "V001  Harbour Paper");
    // A ledger line names neither.
    const ReportModel bank = accountDetail(books.db(), {"1000", "1000", "01", "01", true});
    EXPECT_EQ(bank.details()[0]->text(bank.column(u"Party")), "");
    EXPECT_EQ(bank.details()[0]->text(bank.column(u"Remark")), "cash sale");
}

TEST_F(JournalReportsTest, AccountDetailFromTheFirstPeriodBringsTheOpeningBalanceForward)
{
    // From the first period with no end, the range runs to period 12. The opening line holds only
    // the opening balance of 100, and the last running balance is 135.
    const ReportModel m = accountDetail(books.db(), {"1000", "1000", firstPeriodCode(), {}, true});
    ASSERT_EQ(m.groups.size(), 1);
    const int balance = m.column(u"Balance");
    EXPECT_EQ(m.groups[0].header[0].money(balance), money("100"));
    EXPECT_EQ(m.groups[0].rows.last().money(balance), money("135"));
    EXPECT_EQ(m.fields[0].text, "1000 - 1000; 01 - 12");
}

TEST_F(JournalReportsTest, AccountDetailHeadingSaysAllAccountsInWordsWithoutARange)
{
    // Empty account bounds print "All accounts" in each language file's words, while the JSON
    // range drops the label. With only one end given, the range is printed as it stands, with a
    // blank after the dash.
    const LanguageFiles files = LanguageFiles::loadFromFolder(QStringLiteral(TAMRIK_SOURCE_DATA_DIR));
    const ReportModel all = accountDetail(books.db(), {{}, {}, "01", "03", true});
    const struct {
        Language language;
        QString line;
    } cases[] = {
        {Language::English, QStringLiteral("Print Range: All accounts; 01 - 03")},
        {Language::Big5, QStringLiteral("列印範圍： 全部科目; 01 - 03")},
        {Language::GB, QStringLiteral("打印范围： 全部科目; 01 - 03")},
    };
    for (const auto &c : cases) {
        const ReportOutput out = ReportOutput::inLanguage(files, c.language);
        EXPECT_EQ(out.fieldLine(all.fields[0]), c.line);
    }
    const ReportOutput english = ReportOutput::inLanguage(files, Language::English);
    EXPECT_EQ(reportToJson(all, english).value("range").toString(), "All accounts; 01 - 03");
    // One open end still prints the range it has.
    const ReportModel from = accountDetail(books.db(), {"1200", {}, "01", "03", true});
    EXPECT_EQ(english.fieldLine(from.fields[0]), "Print Range: 1200 - ; 01 - 03");
    // A field without a label (a line of an address) is its text alone.
    EXPECT_EQ(english.fieldLine(HeaderField{{}, "12 Harbour Road"}), "12 Harbour Road");
}
