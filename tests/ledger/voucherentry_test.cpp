// Voucher entry without a window: Add, lines, Save, Cancel, Edit and Delete of transfer, income
// and expense vouchers, as the forms and the command line call them. Every saved scenario ends
// with the ledger's invariants over the stored books.
#include "ledger/periods.h"
#include "ledger/voucherentry.h"
#include "books/documentnumbers.h"
#include "store/refusedvalue.h"
#include "support/postingbooks.h"
#include "support/qtprinters.h"
#include "support/refusedwrite.h"

#include <gtest/gtest.h>

namespace {

// The codes of the chart accounts that PostingBooks provides, as QStrings for the calls below.
const QString cash = QString::fromLatin1(PostingBooks::Cash);
const QString bank = QString::fromLatin1(PostingBooks::Bank);
const QString sales = QString::fromLatin1(PostingBooks::Sales);
const QString otherIncome = QString::fromLatin1(PostingBooks::OtherIncome);
const QString rent = QString::fromLatin1(PostingBooks::Rent);

// Debit fills the second field and credit the third; line fills the fourth, the single amount of
// an income or expense line; the fifth is the remark, which changeLine stores as Remark.
VoucherLine debit(const QString &account, Money m) { return {account, m, {}, {}, {}}; }
VoucherLine credit(const QString &account, Money m) { return {account, {}, m, {}, {}}; }
VoucherLine line(const QString &account, Money m) { return {account, {}, {}, m, {}}; }

class TransferEntryTest : public ::testing::Test {
protected:
    PostingBooks b;
    // Declared after b, so the books exist before the entry is built on their master data.
    VoucherEntry entry{*b.md, VoucherKind::Transfer};

    // Cash 100 against sales, dated today (period "03"), saved; answers its number.
    QString saveCashSale()
    {
        // Add dates the voucher today, 2026-03-15 in these books, which lies in period "03".
        EXPECT_EQ(entry.add(), EntryResult::Done);
        EXPECT_EQ(entry.addLine(debit(cash, whole(100))), LineResult::Posted);
        EXPECT_EQ(entry.addLine(credit(sales, whole(100))), LineResult::Posted);
        // The number is read before Save, while the voucher is still being entered.
        const QString no = entry.number();
        EXPECT_EQ(entry.save(), EntryResult::Done);
        return no;
    }
};

} // namespace

TEST_F(TransferEntryTest, AVoucherIsNumberedDatedTodayAndSavedWhole)
{
    const QString no = saveCashSale();
    // The first transfer voucher number is GV000001.
    EXPECT_EQ(no, "GV000001");
    EXPECT_FALSE(entry.isEditing());
    EXPECT_EQ(b.books.stored("gl", "VoucherDate", "VoucherNo", no).toString(), "2026-03-15");
    EXPECT_EQ(b.books.stored("gl", "Period", "VoucherNo", no).toString(), "03");
    EXPECT_EQ(b.books.count("glitem"), 2);
    // One journal row for each of the two lines.
    EXPECT_EQ(b.journalRows(no), 2);
    EXPECT_EQ(b.runningBalance(cash), whole(100));
    EXPECT_TRUE(b.prompter.shown.isEmpty());
    EXPECT_TRUE(b.consistent());
}

TEST_F(TransferEntryTest, SaveRefusesAVoucherThatCannotBeStored)
{
    struct Case {
        const char *name;
        std::function<void(VoucherEntry &)> enter;
        const char *key;
    };
    const Case cases[] = {
        {"debits exceed credits",
         [](VoucherEntry &e) {
             e.addLine(debit(cash, whole(100)));
             // 99.9999 falls short of 100 by 0.0001, the smallest step at four decimals, and that
             // is still enough to be refused.
             e.addLine(credit(sales, amount("99.9999")));
         },
         "NotBal"},
        {"credits exceed debits", [](VoucherEntry &e) { e.addLine(credit(sales, whole(1))); }, "NotBal"},
        {"no lines", [](VoucherEntry &) {}, "NoItem"},
        {"no period",
         [](VoucherEntry &e) {
             e.addLine(debit(cash, whole(5)));
             e.addLine(credit(sales, whole(5)));
             // Clearing Period after the lines are entered leaves a balanced voucher that has no
             // period.
             e.header().setValue(u"Period", QString());
         },
         "NoPeriod"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so each case sees only its own refusal key.
        b.prompter.shown.clear();
        ASSERT_EQ(entry.add(), EntryResult::Done);
        c.enter(entry);
        EXPECT_EQ(entry.save(), EntryResult::Refused);
        EXPECT_EQ(b.prompter.shown, QStringList{QString::fromLatin1(c.key)});
        // A refused save keeps the entry open; Cancel ends it before the next case's Add, and no
        // header has been stored.
        EXPECT_TRUE(entry.isEditing());
        entry.cancel();
        EXPECT_EQ(b.books.count("gl"), 0);
    }
}

TEST_F(TransferEntryTest, ANewDateTakesTheLinesIntoItsPeriod)
{
    ASSERT_EQ(entry.add(), EntryResult::Done);
    entry.addLine(debit(cash, whole(100)));
    entry.addLine(credit(sales, whole(100)));
    // The new date moves the header to "04", and the saved lines follow it.
    ASSERT_EQ(entry.setDate(QDate(2026, 4, 2)), EntryResult::Done);
    EXPECT_EQ(entry.header().string(u"Period"), "04");
    ASSERT_EQ(entry.save(), EntryResult::Done);

    EXPECT_EQ(b.movement(cash, "03"), Money());
    EXPECT_EQ(b.movement(cash, "04"), whole(100));
    // Nothing counts toward "03": the whole movement lies in "04".
    EXPECT_EQ(b.yearToDate(cash, "03"), Money());
    // The journal takes the new date as well.
    EXPECT_EQ(b.books.stored("Jnl", "JnlDate", "JnlNo", "GV000001").toString(), "2026-04-02");
    EXPECT_TRUE(b.consistent());
}

TEST_F(TransferEntryTest, ADateInALockedPeriodOrOutsideTheYearIsRefused)
{
    periods::setActive(b.db(), QStringLiteral("05"), false);
    ASSERT_EQ(entry.add(), EntryResult::Done);
    // A date in the locked "05" is refused with "PeriodLocked" and the period stays "03".
    EXPECT_EQ(entry.setDate(QDate(2026, 5, 20)), EntryResult::Refused);
    EXPECT_EQ(entry.header().string(u"Period"), "03");
    EXPECT_EQ(entry.setDate(QDate(2027, 1, 5)), EntryResult::Refused);
    EXPECT_EQ(entry.header().date(u"VoucherDate"), QDate(2027, 1, 5)); // today lies inside the year
    EXPECT_EQ(entry.header().string(u"Period"), "03");
    EXPECT_EQ(b.prompter.shown, (QStringList{"PeriodLocked", "NotInPeriod"}));
    entry.cancel();
}

TEST_F(TransferEntryTest, AddingAfterTheYearStartsOnItsLastDayAndTheFirstLineTakesThePeriod)
{
    // Today lies after the year, so Add starts on the year's last day without a message and leaves
    // Period empty until the first line fills in "12".
    b.session.today = QDate(2027, 2, 2);
    ASSERT_EQ(entry.add(), EntryResult::Done);
    EXPECT_TRUE(b.prompter.shown.isEmpty()); // no "NotInPeriod" from Add
    EXPECT_EQ(entry.header().date(u"VoucherDate"), QDate(2026, 12, 31));
    EXPECT_EQ(entry.header().string(u"Period"), "");
    EXPECT_EQ(entry.addLine(debit(cash, whole(1))), LineResult::Posted);
    EXPECT_EQ(entry.header().string(u"Period"), "12");
    entry.cancel();
}

TEST_F(TransferEntryTest, CancelLeavesTheBooksAsTheyWereAndHandsTheNumberBack)
{
    saveCashSale();
    const QString before = b.snapshot();
    ASSERT_EQ(entry.add(), EntryResult::Done);
    // The second voucher is proposed GV000002.
    EXPECT_EQ(entry.number(), "GV000002");
    entry.addLine(debit(rent, whole(40)));
    entry.addLine(credit(cash, whole(40)));
    entry.cancel();
    EXPECT_FALSE(entry.isEditing());
    EXPECT_EQ(b.snapshot(), before);
    // After Cancel the counter reads GV000002 again, the number the cancelled voucher held.
    EXPECT_EQ(documentnumbers::counter(b.db(), QStringLiteral("GLVoucherNo")), "GV000002");

    // Another workstation took a number meanwhile: this one is not handed back.
    ASSERT_EQ(entry.add(), EntryResult::Done);
    // This entry holds GV000002 and GV000003 is reserved elsewhere, so the entry's number is no
    // longer the last one taken and Cancel leaves the counter at GV000004.
    documentnumbers::reserveVoucherNumber(b.db(), b.session, documentnumbers::Series::TransferVoucher);
    entry.cancel();
    EXPECT_EQ(documentnumbers::counter(b.db(), QStringLiteral("GLVoucherNo")), "GV000004");
}

TEST_F(TransferEntryTest, EditAndDeleteNeedAnOpenPeriodAndAStoredVoucher)
{
    const QString no = saveCashSale();
    // The period is locked after the save: Edit and Delete are each refused with "PeriodLocked",
    // an unknown number with "NoRecord", and nothing is removed.
    periods::setActive(b.db(), QStringLiteral("03"), false);
    EXPECT_EQ(entry.edit(no), EntryResult::Refused);
    EXPECT_EQ(entry.remove(no), EntryResult::Refused);
    EXPECT_EQ(entry.edit(QStringLiteral("GV999999")), EntryResult::Refused);
    EXPECT_EQ(b.prompter.shown, (QStringList{"PeriodLocked", "PeriodLocked", "NoRecord"}));
    EXPECT_FALSE(entry.isEditing());
    EXPECT_EQ(b.books.count("gl"), 1);
}

TEST_F(TransferEntryTest, ChangingAndDeletingLinesOfASavedVoucher)
{
    const QString no = saveCashSale();
    ASSERT_EQ(entry.edit(no), EntryResult::Done);
    EXPECT_EQ(entry.changeLine(1, {rent, {}, {}, {}, QStringLiteral("moved")}), LineResult::Posted);
    EXPECT_EQ(entry.addLine(debit(cash, whole(30))), LineResult::Posted);
    // Right after addLine, lines() stands on the new line, so its ItemNo can be read there.
    const double cashLine = entry.lines().number(u"ItemNo");
    EXPECT_EQ(entry.addLine(credit(sales, whole(30))), LineResult::Posted);
    const double salesLine = entry.lines().number(u"ItemNo");
    EXPECT_EQ(entry.deleteLine(cashLine), EntryResult::Done);
    // Zero on both sides is refused with "NoZero", the only message of this test.
    EXPECT_EQ(entry.changeLine(salesLine, {{}, whole(0), whole(0), {}, {}}), LineResult::Refused);
    // A line without an account is dropped without a message.
    EXPECT_EQ(entry.addLine({{}, whole(9), {}, {}, {}}), LineResult::Dropped);
    EXPECT_EQ(entry.deleteLine(salesLine), EntryResult::Done);
    // With both 30 lines deleted, the voucher is back to rent 100 against sales 100.
    ASSERT_EQ(entry.save(), EntryResult::Done);

    EXPECT_EQ(b.prompter.shown, QStringList{"NoZero"});
    EXPECT_EQ(b.runningBalance(cash), Money());
    EXPECT_EQ(b.runningBalance(rent), whole(100));
    EXPECT_EQ(b.books.stored("glitem", "Remark", "AccountCode", rent).toString(), "moved");
    EXPECT_EQ(b.journalRows(no), 2);
    EXPECT_TRUE(b.consistent());
}

TEST_F(TransferEntryTest, DeletingAVoucherTakesEverythingOff)
{
    const QString no = saveCashSale();
    // Delete takes the header, its lines and its journal rows, and every balance returns to zero.
    ASSERT_EQ(entry.remove(no), EntryResult::Done);
    EXPECT_EQ(b.books.count("gl"), 0);
    EXPECT_EQ(b.books.count("glitem"), 0);
    EXPECT_EQ(b.journalRows(no), 0);
    EXPECT_EQ(b.runningBalance(cash), Money());
    EXPECT_EQ(b.yearToDate(sales, "12"), Money());
    EXPECT_TRUE(b.consistent());
}

TEST_F(TransferEntryTest, TheProposalBalancesTheVoucher)
{
    ASSERT_EQ(entry.add(), EntryResult::Done);
    entry.addLine(debit(cash, whole(250)));
    // After a debit of 250 the proposal is a credit of 250 with no debit; after a credit of 400 it
    // turns into a debit of 400 - 250 = 150.
    EXPECT_EQ(entry.proposal().cr, whole(250));
    EXPECT_FALSE(entry.proposal().dr);
    entry.addLine(credit(sales, whole(400)));
    EXPECT_EQ(entry.proposal().dr, whole(150));
    entry.cancel();
}

TEST_F(TransferEntryTest, ANumberStoredMeanwhileMovesTheVoucherToTheNextFreeNumber)
{
    ASSERT_EQ(entry.add(), EntryResult::Done);
    entry.addLine(debit(cash, whole(100)));
    entry.addLine(credit(sales, whole(100)));
    // Stored from outside, this row takes the number the open voucher holds.
    b.db().exec(QStringLiteral("INSERT INTO gl (VoucherNo, Period, TotalDr, TotalCr) VALUES ('GV000001', '03', 0, 0)"));

    b.prompter.answers = {false};
    // Answered No: the save is refused and no lines are written.
    EXPECT_EQ(entry.save(), EntryResult::Refused);
    EXPECT_EQ(b.books.count("glitem"), 0);
    ASSERT_EQ(entry.save(), EntryResult::Done); // answered Yes

    // The voucher's two lines were stored under GV000002.
    SqlResult q = b.db().exec(QStringLiteral("SELECT COUNT(*) FROM glitem WHERE VoucherNo = 'GV000002'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(b.journalRows(QStringLiteral("GV000002")), 2);
    EXPECT_EQ(b.journalRows(QStringLiteral("GV000001")), 0);
    // The hand-made header is removed before the invariants are checked.
    b.db().exec(QStringLiteral("DELETE FROM gl WHERE VoucherNo = 'GV000001'"));
    EXPECT_TRUE(b.consistent());
}

TEST_F(TransferEntryTest, ANumberAnotherKindOfVoucherHoldsIsNeverReusedAndDeletingLeavesTheOtherAlone)
{
    VoucherEntry income{*b.md, VoucherKind::Income};
    ASSERT_EQ(income.add(), EntryResult::Done);
    // A number typed by the user, X1, is taken as it is.
    ASSERT_EQ(income.setNumber(QStringLiteral("X1")), EntryResult::Done);
    // Income and expense vouchers need the bank account and the amount before any line.
    income.setBankAccount(bank);
    income.setAmount(whole(50));
    ASSERT_EQ(income.addLine(line(sales, whole(50))), LineResult::Posted);
    ASSERT_EQ(income.save(), EntryResult::Done);

    ASSERT_EQ(entry.add(), EntryResult::Done);
    ASSERT_EQ(entry.setNumber(QStringLiteral("X1")), EntryResult::Done);
    EXPECT_EQ(entry.number(), "X2"); // the journal holds X1 already
    entry.addLine(debit(cash, whole(100)));
    entry.addLine(credit(sales, whole(100)));
    ASSERT_EQ(entry.save(), EntryResult::Done);
    EXPECT_EQ(b.journalRows(QStringLiteral("X1")), 2);
    EXPECT_EQ(b.journalRows(QStringLiteral("X2")), 2);
    EXPECT_TRUE(b.consistent());

    // Deleting the transfer X2 leaves the income voucher's rows under X1 untouched; deleting X1
    // afterwards empties the journal.
    ASSERT_EQ(entry.remove(QStringLiteral("X2")), EntryResult::Done);
    EXPECT_EQ(b.journalRows(QStringLiteral("X1")), 2);
    EXPECT_TRUE(b.consistent());
    ASSERT_EQ(income.remove(QStringLiteral("X1")), EntryResult::Done);
    EXPECT_EQ(b.books.count("Jnl"), 0);
    EXPECT_TRUE(b.consistent());
}

TEST_F(TransferEntryTest, AnEmptyNumberBoxKeepsTheNumberProposed)
{
    ASSERT_EQ(entry.add(), EntryResult::Done);
    // An empty number keeps the proposed GV000001.
    ASSERT_EQ(entry.setNumber(QString()), EntryResult::Done);
    EXPECT_EQ(entry.number(), "GV000001");
    entry.cancel();
}

TEST_F(TransferEntryTest, FieldsRefuseTextsLongerThanTheirWidthAndAmountsBeyondFourDecimals)
{
    ASSERT_EQ(entry.add(), EntryResult::Done);
    Dataset &lines = entry.lines();
    lines.append();
    // Returns the refusal key and its arguments joined by spaces, or "accepted" when the value is
    // taken.
    const auto refusal = [&](QStringView field, const QVariant &value) -> QString {
        try {
            lines.setValue(field, value);
        } catch (const RefusedValue &e) {
            return e.message().key + u' ' + e.message().args.join(u' ');
        }
        return QStringLiteral("accepted");
    };
    // AccountCode takes at most 15 characters and Remark 50; one more is refused, with the width
    // as an argument.
    EXPECT_EQ(refusal(u"AccountCode", QString(16, u'1')), "FieldTooLong AccountCode 15");
    EXPECT_EQ(refusal(u"AccountCode", QString(15, u'1')), "accepted");
    EXPECT_EQ(refusal(u"Remark", QString(51, u'x')), "FieldTooLong Remark 50");
    EXPECT_EQ(refusal(u"Dr", QStringLiteral("10.00001")), "TooManyDecimals Dr 10.00001");
    EXPECT_EQ(refusal(u"Dr", QStringLiteral("10.00010")), "accepted"); // trailing zeros are no decimals
    // The accepted "10.00010" is stored as 10.0001.
    EXPECT_EQ(lines.money(u"Dr"), amount("10.0001"));
    // The line opened by append is cancelled before the voucher itself.
    lines.cancel();
    entry.cancel();
}

TEST_F(TransferEntryTest, AFailedSaveCanBeRepeated)
{
    // INSERTs into Jnl.db fail with "disk full" until lift is called.
    RefusedWrite diskFull(b.db(), QStringLiteral("Jnl.db"), QStringLiteral("INSERT"), QStringLiteral("disk full"));
    ASSERT_EQ(entry.add(), EntryResult::Done);
    entry.addLine(debit(cash, whole(100)));
    entry.addLine(credit(sales, whole(100)));
    // The failed save throws DbError, keeps the entry open and leaves no header stored.
    EXPECT_THROW(entry.save(), DbError);
    EXPECT_TRUE(entry.isEditing());
    EXPECT_EQ(b.books.count("gl"), 0);

    diskFull.lift();
    // After lift, the same entry saves with nothing entered again.
    ASSERT_EQ(entry.save(), EntryResult::Done);
    EXPECT_EQ(b.runningBalance(cash), whole(100));
    EXPECT_TRUE(b.consistent());
}

// --- income and expense vouchers: twins with the sides swapped --------------------------------

namespace {

struct CashKind {
    VoucherKind kind;
    const char *journalType;
    int bankSign; // income debits the bank account, expense credits it
};

// Names each case by its journal type.
void PrintTo(const CashKind &k, std::ostream *os) { *os << k.journalType; }

class CashVoucherTest : public ::testing::TestWithParam<CashKind> {
protected:
    PostingBooks b;
    // The kind comes from the test parameter, so the same tests run for income and for expense.
    VoucherEntry entry{*b.md, GetParam().kind};
    // 1,000 comes out as 1,000 for income and -1,000 for expense.
    Money signedAmount(qint64 n) const { return whole(n * GetParam().bankSign); }

    // 1,000 through the bank, split 600 to sales and 400 to other income.
    QString saveSplitVoucher()
    {
        EXPECT_EQ(entry.add(), EntryResult::Done);
        entry.setBankAccount(bank);
        entry.setAmount(whole(1000));
        entry.header().setValue(u"Remark", "takings");
        // The two lines, 600 + 400, make up the whole 1,000.
        EXPECT_EQ(entry.addLine(line(sales, whole(600))), LineResult::Posted);
        EXPECT_EQ(entry.addLine(line(otherIncome, whole(400))), LineResult::Posted);
        const QString no = entry.number();
        EXPECT_EQ(entry.save(), EntryResult::Done);
        return no;
    }
};

} // namespace

TEST_P(CashVoucherTest, TheBankTakesTheAmountAndEachLineItsShare)
{
    const QString no = saveSplitVoucher();
    // The bank side carries the whole amount and each line carries its share with the opposite
    // sign.
    EXPECT_EQ(b.movement(bank, "03"), signedAmount(1000));
    EXPECT_EQ(b.movement(sales, "03"), signedAmount(-600));
    EXPECT_EQ(b.movement(otherIncome, "03"), signedAmount(-400));
    // Three journal rows for two lines, numbered from 0, each with the kind's journal type.
    SqlResult q = b.db().exec(QStringLiteral("SELECT ItemNo, VoucherType FROM Jnl WHERE JnlNo = ? ORDER BY ItemNo"), {no});
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1 %2").arg(q.value(0).toInt()).arg(q.value(1).toString());
    const QString type = QString::fromLatin1(GetParam().journalType);
    EXPECT_EQ(rows, (QStringList{"0 " + type, "1 " + type, "2 " + type}));
    EXPECT_TRUE(b.consistent());
}

TEST_P(CashVoucherTest, TheProposalIsTheAmountStillUnallocated)
{
    ASSERT_EQ(entry.add(), EntryResult::Done);
    entry.setBankAccount(bank);
    entry.setAmount(whole(1000));
    entry.addLine(line(sales, whole(600)));
    // 1,000 - 600 = 400 is still unallocated.
    EXPECT_EQ(entry.proposal().amount, whole(400));
    entry.cancel();
}

TEST_P(CashVoucherTest, LinesNeedTheBankAccountAndTheAmountFirst)
{
    ASSERT_EQ(entry.add(), EntryResult::Done);
    // Without a bank account a line is refused with "DebitCode"; with one but no amount, with
    // "DebitAmount"; no line is kept.
    EXPECT_EQ(entry.addLine(line(sales, whole(5))), LineResult::Refused);
    entry.setBankAccount(bank);
    EXPECT_EQ(entry.addLine(line(sales, whole(5))), LineResult::Refused);
    EXPECT_EQ(b.prompter.shown, (QStringList{"DebitCode", "DebitAmount"}));
    EXPECT_TRUE(entry.lines().isEmpty());
    entry.cancel();
}

TEST_P(CashVoucherTest, TheBankAccountMustBeABankAccountOfTheChart)
{
    ASSERT_EQ(entry.add(), EntryResult::Done);
    entry.setAmount(whole(5));
    // Sales is in the chart but not a bank account, and 9999 is not in the chart; each is refused
    // by addLine and again by posting the header, four messages in all.
    for (const QString &account : {sales, QStringLiteral("9999")}) {
        entry.setBankAccount(account);
        EXPECT_EQ(entry.addLine(line(rent, whole(5))), LineResult::Refused) << account.toStdString();
        // Posting the header with a bad bank account throws AbortOperation.
        EXPECT_THROW(entry.header().post(), AbortOperation) << account.toStdString();
    }
    EXPECT_EQ(b.prompter.shown, (QStringList{"NotBankAccount", "NotBankAccount", "NotBankAccount", "NotBankAccount"}));
    entry.cancel();
    EXPECT_EQ(b.books.count("Jnl"), 0);
}

TEST_P(CashVoucherTest, ALineOnAnAccountNotInTheChartIsRefused)
{
    ASSERT_EQ(entry.add(), EntryResult::Done);
    entry.setBankAccount(bank);
    entry.setAmount(whole(5));
    // An account that is not in the chart is refused with "NoAccountCode" and no line is kept.
    EXPECT_EQ(entry.addLine(line(QStringLiteral("9999"), whole(5))), LineResult::Refused);
    EXPECT_EQ(b.prompter.shown, QStringList{"NoAccountCode"});
    EXPECT_TRUE(entry.lines().isEmpty());
    entry.cancel();
}

TEST_P(CashVoucherTest, ChangingTheBankAccountOfASavedVoucherMovesTheAmount)
{
    const QString no = saveSplitVoucher();
    ASSERT_EQ(entry.edit(no), EntryResult::Done);
    // Switching the bank account of a saved voucher takes the whole amount off bank and onto cash.
    entry.setBankAccount(cash);
    ASSERT_EQ(entry.save(), EntryResult::Done);
    EXPECT_EQ(b.movement(bank, "03"), Money());
    EXPECT_EQ(b.runningBalance(bank), Money());
    EXPECT_EQ(b.movement(cash, "03"), signedAmount(1000));
    EXPECT_TRUE(b.consistent());
}

TEST_P(CashVoucherTest, AnotherPeriodMovesTheHeaderAndEveryLine)
{
    const QString no = saveSplitVoucher();
    ASSERT_EQ(entry.edit(no), EntryResult::Done);
    ASSERT_EQ(entry.setDate(QDate(2026, 4, 30)), EntryResult::Done);
    // Moved through "04" to "05" before saving, so nothing is left behind in "04".
    ASSERT_EQ(entry.setDate(QDate(2026, 5, 10)), EntryResult::Done); // moved twice before saving
    ASSERT_EQ(entry.save(), EntryResult::Done);
    for (const QString &account : {bank, sales, otherIncome}) {
        EXPECT_EQ(b.movement(account, "03"), Money()) << account.toStdString();
        EXPECT_EQ(b.movement(account, "04"), Money()) << account.toStdString();
        // The year-to-date of "04" is zero, because the whole movement now lies in "05".
        EXPECT_EQ(b.yearToDate(account, "04"), Money()) << account.toStdString();
    }
    EXPECT_EQ(b.movement(bank, "05"), signedAmount(1000));
    EXPECT_EQ(b.movement(sales, "05"), signedAmount(-600));
    EXPECT_TRUE(b.consistent());
}

TEST_P(CashVoucherTest, DeletingRestoresEveryBalance)
{
    const QString no = saveSplitVoucher();
    ASSERT_EQ(entry.remove(no), EntryResult::Done);
    for (const QString &account : {bank, sales, otherIncome}) {
        EXPECT_EQ(b.yearToDate(account, "12"), Money());
        EXPECT_EQ(b.runningBalance(account), Money());
    }
    EXPECT_EQ(b.journalRows(no), 0);
    EXPECT_TRUE(b.consistent());
}

TEST_P(CashVoucherTest, AnEditedVoucherWithSevenLinesNumbersTheNextOneEight)
{
    ASSERT_EQ(entry.add(), EntryResult::Done);
    entry.setBankAccount(bank);
    entry.setAmount(whole(7));
    // Seven lines of 1 each, numbered 1 to 7, make up the amount of 7.
    for (int i = 0; i < 7; ++i)
        entry.addLine(line(sales, whole(1)));
    const QString no = entry.number();
    ASSERT_EQ(entry.save(), EntryResult::Done);

    ASSERT_EQ(entry.edit(no), EntryResult::Done);
    entry.setAmount(whole(8));
    ASSERT_EQ(entry.addLine(line(rent, whole(1))), LineResult::Posted);
    // The line added after Edit continues the numbering at 8.
    EXPECT_EQ(entry.lines().number(u"ItemNo"), 8);
    ASSERT_EQ(entry.save(), EntryResult::Done);
    // Eight lines give nine journal rows, one more than the lines, just as two lines give three.
    EXPECT_EQ(b.journalRows(no), 9);
    EXPECT_TRUE(b.consistent());
}

// Income posts with type "IV" and sign +1, expense with type "EV" and sign -1.
INSTANTIATE_TEST_SUITE_P(IncomeAndExpense, CashVoucherTest,
                         ::testing::Values(CashKind{VoucherKind::Income, "IV", 1},
                                           CashKind{VoucherKind::Expense, "EV", -1}));
