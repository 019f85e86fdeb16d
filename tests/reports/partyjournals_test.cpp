// Receivable and payable journals and voucher lists: opening balances of each side, running
// balances, rows with no amount, parties without movement, each voucher page's remark.
#include "openitembooks.h"
#include "reports/partyjournals.h"

#include <gtest/gtest.h>

namespace {

QStringList balances(const ReportModel &m)
{
    QStringList out;
    const int c = m.column(u"Balance");
    for (const ReportGroup &g : m.groups)
        for (const QVector<ReportLine> *lines : {&g.header, &g.rows})
            for (const ReportLine &l : *lines)
                out << l.money(c).toString(2);
    return out;
}

} // namespace

TEST(PartyJournals, OpeningBalancesRunningBalancesAndPartiesWithoutMovement)
{
    ReportBooks books;
    OpenItemBooks ar(books), ap(books, true);
    ar.party("A1", "Traded", "50");
    ar.party("A2", "Quiet", "20");
    ar.journal({"GV1", "A1", {2026, 3, 2}, "I1", "In", "100", "0"});
    ar.journal({"GV2", "A1", {2026, 3, 3}, "I2", "In", "0", "0"});
    ar.journal({"AR1", "A1", {2026, 3, 9}, "AR1", "PM", "0", "30"});
    ap.party("V1", "Owed", "300", "500");
    ap.journal({"GV3", "V1", {2026, 3, 8}, "P-77", "In", "0", "200"});

    const PartyJournalCriteria march{"", "", {2026, 3, 1}, {2026, 3, 31}, true};
    EXPECT_EQ(balances(arJournal(books.db(), march)), (QStringList{"50.00", "150.00", "120.00"}));
    PartyJournalCriteria everyone = march;
    everyone.skipEmpty = false;
    EXPECT_EQ(balances(arJournal(books.db(), everyone)), (QStringList{"50.00", "150.00", "120.00", "20.00"}));
    EXPECT_EQ(balances(apJournal(books.db(), march)), (QStringList{"-300.00", "-500.00"}));
    EXPECT_TRUE(apJournal(books.db(), {"", "", {2026, 4, 1}, {2026, 4, 30}, true}).groups.isEmpty());
}

TEST(PartyJournals, TheVoucherListPrintsEachJournalNumberOnItsOwnPageToTheEndOfTheJournal)
{
    ReportBooks books;
    books.account("1500", "Debtors", "15");
    books.account("4000", "Sales", "50");
    books.voucher("GV1", {2026, 3, 2}, {{"1500", "100"}, {"4000", "0", "100"}});
    OpenItemBooks ar(books);
    ar.party("A1", "Traded");
    ar.journal({"GV1", "A1", {2026, 3, 2}, "I1", "In", "100", "0"});
    ar.journal({"GV1", "A1", {2026, 3, 2}, "I2", "In", "0", "0"});
    ar.journal({"GV2", "A1", {2026, 3, 5}, "I3", "In", "5", "0"});
    const ReportModel m = arVoucherList(books.db(), {"GV1", ""});
    ASSERT_EQ(m.groups.size(), 2);
    EXPECT_TRUE(m.groups[0].newPage);
    EXPECT_EQ(m.groups[0].rows.size(), 2) << "the ledger lines print once for a voucher of two invoices";
    EXPECT_EQ(m.groups[0].header[5].text(1), "I1, I2");
    EXPECT_EQ(m.groups[0].footer.back().money(m.column(u"Dr")), money("100"));
}

// "Remark:" of a voucher page: a receipt's own memo; the rows a transfer voucher writes have none,
// so the voucher's memo.
TEST(PartyJournals, TheVoucherListsRemarkIsTheReceiptsMemoOrTheTransferVouchersMemo)
{
    ReportBooks books;
    books.db().exec(QStringLiteral(R"(INSERT INTO "gl" ("VoucherNo", "VoucherDate", "TotalDr", "TotalCr", "Memo"))"
                                   R"( VALUES ('GV1', '2026-03-02', 1000000, 1000000, 'March sales to Kowloon'))"));
    OpenItemBooks ar(books);
    ar.party("A1", "Traded");
    ar.journal({"GV1", "A1", {2026, 3, 2}, "I1", "In", "100", "0"});
    ar.journal({"GV1", "A1", {2026, 3, 2}, "I2", "In", "50", "0"});
    ar.journal({"AR1", "A1", {2026, 3, 9}, "AR1", "PM", "0", "30", "889", "Cheque for March"});
    ar.journal({"AR2", "A1", {2026, 3, 9}, "AR2", "PM", "0", "30"});
    const ReportModel m = arVoucherList(books.db(), {"", ""});
    QStringList remarks;
    for (const ReportGroup &g : m.groups) {
        ASSERT_EQ(g.header[4].cells[0], ReportValue(Caption{QStringLiteral("Report.RemarkLabel")}));
        remarks << g.header[4].text(1);
    }
    EXPECT_EQ(remarks, (QStringList{"Cheque for March", "", "March sales to Kowloon"}));
}
