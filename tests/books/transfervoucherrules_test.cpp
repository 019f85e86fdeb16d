// Transfer voucher rules on the data module's datasets, driven as the voucher window drives them:
// header appended or edited, lines posted and deleted, header posted, cancelled or deleted. Every
// scenario ends with the ledger's invariants over the stored books.
#include "support/postingbooks.h"
#include "support/qtprinters.h"
#include "support/refusedwrite.h"

#include <gtest/gtest.h>

namespace {

const QString cash = QString::fromLatin1(PostingBooks::Cash);
const QString sales = QString::fromLatin1(PostingBooks::Sales);
const QString rent = QString::fromLatin1(PostingBooks::Rent);

QStringList periodsFrom(int first, int last)
{
    QStringList out;
    for (int p = first; p <= last; ++p)
        out << QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0'));
    return out;
}

class TransferRulesTest : public ::testing::Test {
protected:
    PostingBooks b;
    Dataset &gl = b.md->taGl();
    Dataset &items = b.md->taGLItem();

    void startVoucher(const QString &no, const QString &period = QStringLiteral("03"))
    {
        gl.append();
        gl.setValue(u"VoucherNo", no);
        gl.setValue(u"VoucherDate", QDate(2026, period.toInt(), 10));
        gl.setValue(u"Period", period);
    }
    void postLine(const QString &account, Money dr, Money cr)
    {
        items.append();
        items.setValue(u"AccountCode", account);
        items.setMoney(u"Dr", dr);
        items.setMoney(u"Cr", cr);
        items.post();
    }
    void editVoucher(const QString &no)
    {
        ASSERT_TRUE(gl.findKey({no}));
        gl.edit();
    }
    void editLine(double itemNo)
    {
        ASSERT_TRUE(items.findKey({gl.string(u"VoucherNo"), itemNo}));
        items.edit();
    }
    // GV1: debit cash 100, credit sales 100, in period "03", saved.
    void saveCashSale()
    {
        startVoucher(QStringLiteral("GV1"));
        postLine(cash, whole(100), {});
        postLine(sales, {}, whole(100));
        gl.post();
    }
    void expectYearToDate(const QString &account, const QStringList &periods, Money ytd)
    {
        for (const QString &p : periods)
            EXPECT_EQ(b.yearToDate(account, p), ytd) << account.toStdString() << " period " << p.toStdString();
    }
};

} // namespace

TEST_F(TransferRulesTest, DebitMovesItsPeriodTheLaterYearToDateAndTheRunningBalance)
{
    startVoucher(QStringLiteral("GV1"));
    postLine(cash, whole(100), {});
    postLine(sales, {}, whole(100));

    // This workstation sees the voucher in its caches; the database does not have it yet.
    ASSERT_TRUE(b.md->taACBal().findKey({cash, "03"}));
    EXPECT_EQ(b.md->taACBal().money(u"CurrentBal"), whole(100));
    EXPECT_EQ(b.movement(cash, "03"), Money());

    gl.post();
    for (const QString &p : periodsFrom(0, 12))
        EXPECT_EQ(b.movement(cash, p), p == QLatin1String("03") ? whole(100) : Money()) << p.toStdString();
    expectYearToDate(cash, periodsFrom(0, 2), Money());
    expectYearToDate(cash, periodsFrom(3, 12), whole(100));
    EXPECT_EQ(b.runningBalance(cash), whole(100));
    EXPECT_EQ(b.runningBalance(sales), whole(-100));
    EXPECT_EQ(b.journalRows("GV1"), 2);
    EXPECT_EQ(b.books.stored("gl", "TotalDr", "VoucherNo", "GV1").toLongLong(), whole(100).units());
    EXPECT_TRUE(b.consistent());
}

TEST_F(TransferRulesTest, ChangingTheDebitToACreditMovesTheDifference)
{
    saveCashSale();
    editVoucher(QStringLiteral("GV1"));
    editLine(1);
    items.setMoney(u"Dr", {});
    items.setMoney(u"Cr", whole(40));
    items.post();
    editLine(2);
    items.setMoney(u"Dr", whole(40));
    items.setMoney(u"Cr", {});
    items.post();
    gl.post();

    EXPECT_EQ(b.movement(cash, "03"), whole(-40));
    expectYearToDate(cash, periodsFrom(3, 12), whole(-40));
    expectYearToDate(cash, periodsFrom(0, 2), Money());
    EXPECT_EQ(b.runningBalance(cash), whole(-40));
    EXPECT_EQ(b.runningBalance(sales), whole(40));
    EXPECT_TRUE(b.consistent());
}

TEST_F(TransferRulesTest, ALineIsReducedToOneSideByItsNetAmount)
{
    struct Case {
        const char *dr, *cr, *storedDr, *storedCr;
    };
    const Case cases[] = {
        {"100", "30", "70", "0"}, {"-20", "0", "0", "20"}, {"0", "-5", "5", "0"},
        {"30", "100", "0", "70"}, {"50", "0", "50", "0"},  {"-10", "-25", "15", "0"},
    };
    startVoucher(QStringLiteral("GV1"));
    Money posted;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.dr) + " / " + c.cr);
        postLine(cash, amount(c.dr), amount(c.cr));
        EXPECT_EQ(items.money(u"Dr"), amount(c.storedDr));
        EXPECT_EQ(items.money(u"Cr"), amount(c.storedCr));
        posted += amount(c.storedDr) - amount(c.storedCr);
        ASSERT_TRUE(b.md->taACBal().findKey({cash, "03"}));
        EXPECT_EQ(b.md->taACBal().money(u"CurrentBal"), posted);
    }
}

TEST_F(TransferRulesTest, ALineWithBothAmountsZeroIsRefusedWithNoZero)
{
    startVoucher(QStringLiteral("GV1"));
    items.append();
    items.setValue(u"AccountCode", cash);
    EXPECT_THROW(items.post(), AbortOperation);
    EXPECT_EQ(b.prompter.shown, QStringList{"NoZero"});
    EXPECT_EQ(items.state(), DatasetState::Insert); // left for correction
    items.cancel();
    EXPECT_FALSE(b.md->taACBal().hasPendingUpdates());
    EXPECT_FALSE(b.md->taJnl().hasPendingUpdates());
}

TEST_F(TransferRulesTest, ALineWithoutAccountIsDroppedSilently)
{
    startVoucher(QStringLiteral("GV1"));
    items.append();
    items.setMoney(u"Dr", whole(100));
    EXPECT_THROW(items.post(), AbortOperation);
    EXPECT_EQ(items.state(), DatasetState::Browse);
    EXPECT_TRUE(items.isEmpty());
    EXPECT_TRUE(b.prompter.shown.isEmpty());
    EXPECT_FALSE(b.md->taACBal().hasPendingUpdates());
}

TEST_F(TransferRulesTest, ChangingAccountAndAmountTakesTheOldOffAndPutsTheNewOn)
{
    saveCashSale();
    editVoucher(QStringLiteral("GV1"));
    editLine(1);
    items.setValue(u"AccountCode", rent);
    items.setMoney(u"Dr", whole(80));
    items.post();
    editLine(2);
    items.setMoney(u"Cr", whole(80));
    items.post();
    gl.post();

    EXPECT_EQ(b.movement(cash, "03"), Money());
    EXPECT_EQ(b.runningBalance(cash), Money());
    EXPECT_EQ(b.movement(rent, "03"), whole(80));
    expectYearToDate(rent, periodsFrom(3, 12), whole(80));
    EXPECT_EQ(b.runningBalance(sales), whole(-80));
    EXPECT_TRUE(b.consistent());
}

TEST_F(TransferRulesTest, MovingAVoucherToAnotherPeriodWhileAddingMovesItsLines)
{
    startVoucher(QStringLiteral("GV1"));
    postLine(cash, whole(100), {});
    postLine(sales, {}, whole(100));
    gl.setValue(u"Period", "04");
    b.md->repostLines(VoucherKind::Transfer);
    EXPECT_FALSE(b.session.reposting);
    gl.post();

    EXPECT_EQ(b.movement(cash, "03"), Money());
    EXPECT_EQ(b.movement(cash, "04"), whole(100));
    expectYearToDate(cash, periodsFrom(0, 3), Money());
    expectYearToDate(cash, periodsFrom(4, 12), whole(100));
    EXPECT_EQ(b.runningBalance(cash), whole(100));
    EXPECT_TRUE(b.consistent());
}

TEST_F(TransferRulesTest, AMissingBalanceRowIsCreatedCarryingTheYearToDateBeforeIt)
{
    b.addAccount(QStringLiteral("1500"), QStringLiteral("15"), whole(100));
    b.db().exec(QStringLiteral("DELETE FROM ACBal WHERE AccountCode = '1500' AND Period = '12'"));
    startVoucher(QStringLiteral("GV1"), QStringLiteral("12"));
    postLine(QStringLiteral("1500"), whole(30), {});
    postLine(sales, {}, whole(30));
    gl.post();

    ASSERT_TRUE(b.hasBalanceRow(QStringLiteral("1500"), QStringLiteral("12")));
    EXPECT_EQ(b.movement(QStringLiteral("1500"), QStringLiteral("12")), whole(30));
    EXPECT_EQ(b.yearToDate(QStringLiteral("1500"), QStringLiteral("12")), whole(130));
    EXPECT_EQ(b.runningBalance(QStringLiteral("1500")), whole(130));
    EXPECT_TRUE(b.consistent());
}

TEST_F(TransferRulesTest, ALineOnAnAccountNotInTheChartIsRefusedAndMovesNothing)
{
    startVoucher(QStringLiteral("GV1"));
    items.append();
    items.setValue(u"AccountCode", QStringLiteral("9999"));
    items.setMoney(u"Dr", whole(25));
    EXPECT_THROW(items.post(), AbortOperation);
    EXPECT_EQ(b.prompter.shown, QStringList{"NoAccountCode"});
    EXPECT_EQ(items.state(), DatasetState::Insert); // left for correction
    items.setValue(u"AccountCode", cash);
    items.post();
    postLine(sales, {}, whole(25));
    gl.post();
    EXPECT_FALSE(b.hasBalanceRow(QStringLiteral("9999"), QStringLiteral("03")));
    EXPECT_EQ(b.runningBalance(cash), whole(25));
    EXPECT_TRUE(b.consistent());
}

TEST_F(TransferRulesTest, CancellingTheHeaderLeavesEveryTableAsBeforeAdd)
{
    saveCashSale();
    const QString before = b.snapshot();

    startVoucher(QStringLiteral("GV2"));
    postLine(cash, whole(70), {});
    postLine(rent, {}, whole(70));
    gl.cancel();
    EXPECT_EQ(b.snapshot(), before);

    editVoucher(QStringLiteral("GV1"));
    editLine(1);
    items.setMoney(u"Dr", whole(10));
    items.post();
    items.remove();
    gl.cancel();
    EXPECT_EQ(b.snapshot(), before);

    for (Dataset *d : {&gl, &items, &b.md->taACBal(), &b.md->taACChartCurBal(), &b.md->taJnl()})
        EXPECT_FALSE(d->hasPendingUpdates()) << d->table().fileName.toStdString();
    ASSERT_TRUE(b.md->taACBal().findKey({cash, "03"}));
    EXPECT_EQ(b.md->taACBal().money(u"CurrentBal"), whole(100)); // this workstation sees the stored books again
    EXPECT_TRUE(b.consistent());
}

TEST_F(TransferRulesTest, DeletingAVoucherReversesEveryLineAndRemovesItsJournal)
{
    saveCashSale();
    ASSERT_TRUE(gl.findKey({"GV1"}));
    gl.remove();

    EXPECT_EQ(b.books.count("gl"), 0);
    EXPECT_EQ(b.books.count("glitem"), 0);
    EXPECT_EQ(b.journalRows("GV1"), 0);
    for (const QString &account : {cash, sales}) {
        EXPECT_EQ(b.movement(account, "03"), Money());
        expectYearToDate(account, periodsFrom(0, 12), Money());
        EXPECT_EQ(b.runningBalance(account), Money());
    }
    EXPECT_TRUE(b.consistent());
}

TEST_F(TransferRulesTest, AFailedWriteStoresNothingAndKeepsTheChangesPending)
{
    saveCashSale();
    const QString before = b.snapshot();
    RefusedWrite journalLocked(b.db(), QStringLiteral("Jnl.db"), QStringLiteral("DELETE"), QStringLiteral("journal locked"));
    ASSERT_TRUE(gl.findKey({"GV1"}));
    EXPECT_THROW(gl.remove(), DbError);
    EXPECT_EQ(b.snapshot(), before); // not one table of the voucher changed

    journalLocked.lift();
    b.md->ApplyGLUpdates(); // the pending delete, written again
    EXPECT_EQ(b.books.count("gl"), 0);
    EXPECT_EQ(b.journalRows("GV1"), 0);
    EXPECT_TRUE(b.consistent());
}

TEST_F(TransferRulesTest, HeaderTotalsFollowEveryLinePostAndDelete)
{
    startVoucher(QStringLiteral("GV1"));
    postLine(cash, whole(100), {});
    postLine(sales, {}, whole(60));
    EXPECT_EQ(gl.money(u"TotalDr"), whole(100));
    EXPECT_EQ(gl.money(u"TotalCr"), whole(60));
    EXPECT_EQ(gl.money(u"Balance"), whole(40));
    EXPECT_EQ(items.number(u"ItemNo"), 2);
    items.remove();
    EXPECT_EQ(gl.money(u"TotalCr"), Money());
    EXPECT_EQ(gl.money(u"Balance"), whole(100));
}

TEST_F(TransferRulesTest, ARemarkCarriesDownTheVoucherAndANewVoucherStartsWithout)
{
    startVoucher(QStringLiteral("GV1"));
    items.append();
    items.setValue(u"AccountCode", cash);
    items.setMoney(u"Dr", whole(5));
    items.setValue(u"Remark", "March rent");
    items.post();
    items.append();
    EXPECT_EQ(items.string(u"Remark"), "March rent");
    EXPECT_EQ(items.string(u"Period"), "03");
    EXPECT_EQ(items.string(u"ModifiedBy"), "TESTER");
    items.cancel();
    gl.cancel();
    startVoucher(QStringLiteral("GV2"));
    items.append();
    EXPECT_EQ(items.string(u"Remark"), "");
}

TEST_F(TransferRulesTest, AnEditedVoucherNumbersNewLinesAfterItsHighestLine)
{
    startVoucher(QStringLiteral("GV1"));
    postLine(cash, whole(10), {});
    postLine(rent, whole(20), {});
    postLine(sales, {}, whole(30));
    gl.post();
    editVoucher(QStringLiteral("GV1"));
    editLine(1);
    items.remove();
    editLine(3);
    items.setMoney(u"Cr", whole(20));
    items.post();
    gl.post();

    editVoucher(QStringLiteral("GV1"));
    postLine(cash, whole(5), {});
    EXPECT_EQ(items.number(u"ItemNo"), 4);
    gl.cancel();
}

