// Re-saving every voucher of a kind: balances stay as they are while journal rows and totals are
// written again; nothing happens without vouchers or on No; a voucher dated in no period stops
// the run there.
#include "ledger/voucherentry.h"
#include "ledger/voucherresave.h"
#include "support/postingbooks.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

namespace {

const QString cash = QString::fromLatin1(PostingBooks::Cash);
const QString bank = QString::fromLatin1(PostingBooks::Bank);
const QString sales = QString::fromLatin1(PostingBooks::Sales);
const QString rent = QString::fromLatin1(PostingBooks::Rent);
const QString wages = QString::fromLatin1(PostingBooks::Wages);

VoucherLine line(const QString &account, qint64 amount) { return {account, {}, {}, whole(amount), {}}; }

class Resave : public ::testing::Test {
protected:
    PostingBooks b;

    // An income voucher into the bank and an expense voucher out of it, in March.
    void enterCashVouchers()
    {
        VoucherEntry income(*b.md, VoucherKind::Income);
        income.add();
        income.setBankAccount(bank);
        income.setAmount(whole(500));
        income.addLine(line(sales, 500));
        ASSERT_EQ(income.save(), EntryResult::Done);
        VoucherEntry expense(*b.md, VoucherKind::Expense);
        for (const QString &account : {rent, wages}) {
            expense.add();
            expense.setBankAccount(bank);
            expense.setAmount(whole(70));
            expense.addLine(line(account, 70));
            ASSERT_EQ(expense.save(), EntryResult::Done);
        }
    }

    // The balances: every balance row and running balance, as stored.
    QString balances()
    {
        QString out;
        SqlResult q = b.db().exec(QStringLiteral("SELECT AccountCode, Period, CurrentBal, YTDBal FROM ACBal "
                                                 "UNION ALL SELECT AccountCode, '', CurrentBal, 0 FROM acchart ORDER BY 1, 2"));
        while (q.next())
            out += QStringLiteral("%1 %2 %3 %4\n").arg(q.value(0).toString(), q.value(1).toString(),
                                                       q.value(2).toString(), q.value(3).toString());
        return out;
    }
};

} // namespace

TEST_F(Resave, WithoutVouchersOrOnNoNothingIsWritten)
{
    const QString before = b.snapshot();
    EXPECT_EQ(resaveAllVouchers(*b.md, VoucherKind::Transfer).outcome, ResaveResult::Outcome::Done);
    enterCashVouchers();
    const QString entered = b.snapshot();
    b.prompter.answers = {false};
    EXPECT_EQ(resaveAllVouchers(*b.md, VoucherKind::Expense).outcome, ResaveResult::Outcome::Declined);
    EXPECT_EQ(b.snapshot(), entered);
    EXPECT_NE(before, entered);
}

TEST_F(Resave, BalancesStayAndTheJournalIsWrittenAgain)
{
    enterCashVouchers();
    const QString before = balances();
    b.db().exec(QStringLiteral("DELETE FROM Jnl WHERE JnlNo = ?"), {QStringLiteral("EV00002")});
    b.db().exec(QStringLiteral("UPDATE EV SET Dr = 0 WHERE EVNo = ?"), {QStringLiteral("EV00002")});

    int told = 0;
    const ResaveResult r = resaveAllVouchers(*b.md, VoucherKind::Expense, [&](int, int total, const QString &) {
        EXPECT_EQ(total, 2);
        ++told;
    });
    EXPECT_EQ(r.outcome, ResaveResult::Outcome::Done);
    EXPECT_EQ(r.resaved, 2);
    EXPECT_EQ(told, 3); // before each voucher, and once at the end
    EXPECT_EQ(balances(), before);
    EXPECT_EQ(b.journalRows(QStringLiteral("EV00002")), 2); // the header's row and the line's
    EXPECT_EQ(b.books.stored("EV", "Dr", "EVNo", "EV00002").toLongLong(), whole(70).units());
    EXPECT_FALSE(b.session.reposting);
    EXPECT_TRUE(b.consistent());
}

TEST_F(Resave, AVoucherDatedInNoPeriodStopsTheRun)
{
    enterCashVouchers();
    b.db().exec(QStringLiteral("UPDATE EV SET EVDate = '2027-02-01' WHERE EVNo = ?"), {QStringLiteral("EV00002")});
    const ResaveResult r = resaveAllVouchers(*b.md, VoucherKind::Expense);
    EXPECT_EQ(r.outcome, ResaveResult::Outcome::Stopped);
    EXPECT_EQ(r.stoppedAt, "EV00002");
    EXPECT_EQ(r.resaved, 1);
    EXPECT_EQ(b.prompter.shown, (QStringList{"ReSave", "NotInPeriod"}));
    EXPECT_EQ(b.md->taEV().state(), DatasetState::Browse);
    EXPECT_FALSE(b.md->taEV().hasPendingUpdates());
    EXPECT_FALSE(b.session.reposting);
}
