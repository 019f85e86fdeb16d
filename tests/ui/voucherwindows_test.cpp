// The voucher windows offscreen, driven as a bookkeeper drives them: keys only, to the focused
// control. A voucher typed line by line saves and moves the balances; an unbalanced one is
// refused; Cancel leaves the books as they were; the balancing proposal; the income voucher's
// checks before its lines; F6 to the chart; Edit of a locked period; re-save; a date typed over
// the selected one. The books are checked for the ledger's invariants after each scenario.
#include "base/settings.h"
#include "ledger/periods.h"
#include "ledger/ui/tfmacchart.h"
#include "ledger/ui/tfmcashvoucher.h"
#include "ledger/ui/tfmtransfervoucher.h"
#include "ledger/ui/vouchergrid.h"
#include "ledger/voucherentry.h"
#include "shell/ui/uitexts.h"
#include "books/documentnumbers.h"
#include "support/keyboard.h"
#include "support/postingbooks.h"
#include "support/qtprinters.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QString cash = QString::fromLatin1(PostingBooks::Cash);
const QString bank = QString::fromLatin1(PostingBooks::Bank);
const QString sales = QString::fromLatin1(PostingBooks::Sales);
const QString otherIncome = QString::fromLatin1(PostingBooks::OtherIncome);
const QString rent = QString::fromLatin1(PostingBooks::Rent);

// The text of the grid cell being typed in; empty when none is.
QString typedInCell(VoucherGrid *grid)
{
    QWidget *editor = focused();
    while (editor && editor->parentWidget() != grid->viewport())
        editor = editor->parentWidget();
    return editor ? GridEntryDelegate::typedText(editor) : QString();
}

struct VoucherWindows : ::testing::Test {
    PostingBooks b;
    UiTexts texts{LanguageFiles::loadFromFolder(QStringLiteral(TAMRIK_SOURCE_DATA_DIR))};
    QTemporaryDir iniDir;
    Settings settings{iniDir.filePath(QStringLiteral("NUVAR2.INI"))};

    void SetUp() override { b.session.currentUserId = QStringLiteral("SUPERVISOR"); }
    ShellServices services() { return {b.db(), b.session, b.prompter, texts, settings, nullptr, b.md.get()}; }

    QStringList printDialogs; // the vouchers the print dialog was opened on

    template <class Form>
    std::unique_ptr<Form> open()
    {
        auto form = std::make_unique<Form>(services());
        form->openPrintDialog = [this](const QString &voucherNo) { printDialogs << voucherNo; };
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    // A stored transfer voucher of March: rent debited, cash credited.
    void storeTransfer(qint64 amount)
    {
        VoucherEntry e(*b.md, VoucherKind::Transfer);
        e.add();
        e.addLine({rent, whole(amount), {}, {}, {}});
        e.addLine({cash, {}, whole(amount), {}, {}});
        ASSERT_EQ(e.save(), EntryResult::Done);
    }

    // Add, the number and the date as proposed, the memo; the cursor ends in the grid.
    void startTransfer(QWidget *form, const QString &memo = QStringLiteral("March rent"))
    {
        mnemonic(form, "BitBtnAdd");
        press(Qt::Key_Return); // the number
        press(Qt::Key_Return); // the date
        type(memo);
        press(Qt::Key_Return);
    }

    // A transfer of 30 typed in, rent against cash; the window's date box.
    QDateEdit *typeRentAgainstCash(QWidget *form)
    {
        startTransfer(form);
        cells({rent, "30", "", ""});
        cells({cash, "", "", ""});
        return form->findChild<QDateEdit *>(QStringLiteral("VoucherDate"));
    }
};

TEST_F(VoucherWindows, ABalancedTransferVoucherTypedByKeyboardSavesAndMovesTheBalances)
{
    auto form = open<TfmTransferVoucher>();
    startTransfer(form.get());
    ASSERT_EQ(focused(), form->grid());
    cells({rent, "1200", "", "rent"}); // code, debit, credit, remark: the line is posted
    cells({cash, "", "", ""});         // the credit takes the proposal, the remark carries down
    mnemonic(form.get(), "BitBtnSave");

    EXPECT_EQ(b.prompter.shown, QStringList{"PrintVoucher"}); // a new voucher: print it now?
    EXPECT_FALSE(form->entry().isEditing());
    EXPECT_EQ(printDialogs, QStringList{"GV000001"}); // asked, and printing that voucher
    EXPECT_EQ(b.books.count("gl"), 1);
    EXPECT_EQ(b.books.count("glitem"), 2);
    EXPECT_EQ(b.books.stored("gl", "Memo", "VoucherNo", "GV000001").toString(), "March rent");
    EXPECT_EQ(b.books.stored("glitem", "Remark", "ItemNo", 2).toString(), "rent");
    EXPECT_EQ(b.movement(rent, "03"), whole(1200));
    EXPECT_EQ(b.movement(cash, "03"), whole(-1200));
    EXPECT_EQ(b.runningBalance(cash), whole(-1200));
    EXPECT_TRUE(b.consistent());
}

TEST_F(VoucherWindows, AnUnbalancedVoucherIsRefusedAndStaysForCorrection)
{
    auto form = open<TfmTransferVoucher>();
    startTransfer(form.get());
    cells({rent, "100", "", ""});
    cells({cash, "", "90", ""});
    mnemonic(form.get(), "BitBtnSave");

    EXPECT_EQ(b.prompter.shown, QStringList{"NotBal"});
    EXPECT_TRUE(form->entry().isEditing());
    EXPECT_EQ(focused(), form->grid());
    EXPECT_EQ(b.books.count("gl"), 0);
    EXPECT_EQ(b.books.count("Jnl"), 0);
    EXPECT_EQ(b.movement(rent, "03"), Money());
}

TEST_F(VoucherWindows, CancelAfterTwoLinesLeavesTheBooksAsTheyWereAndHandsTheNumberBack)
{
    auto form = open<TfmTransferVoucher>();
    const QString before = b.snapshot();
    const QString counterBefore = documentnumbers::counter(b.db(), QStringLiteral("GLVoucherNo"));
    startTransfer(form.get());
    cells({rent, "40", "", ""});
    cells({cash, "", "", ""});
    ASSERT_EQ(form->entry().lines().recordCount(), 2);
    EXPECT_EQ(documentnumbers::counter(b.db(), QStringLiteral("GLVoucherNo")), "GV000002");

    b.prompter.answers = {false}; // "AbortRecord": No keeps the voucher
    mnemonic(form.get(), "BitBtnCancel");
    EXPECT_TRUE(form->entry().isEditing());
    mnemonic(form.get(), "BitBtnCancel");

    EXPECT_EQ(b.prompter.shown, (QStringList{"AbortRecord", "AbortRecord"}));
    EXPECT_FALSE(form->entry().isEditing());
    EXPECT_EQ(b.snapshot(), before);
    EXPECT_EQ(documentnumbers::counter(b.db(), QStringLiteral("GLVoucherNo")), counterBefore.isEmpty() ? "GV000001" : counterBefore);
    EXPECT_TRUE(b.consistent());
}

// The date box judged as it is left: the lines follow a new period; a locked one keeps the focus
// on the date and Save refuses the date again instead of storing it under the old period.
TEST_F(VoucherWindows, TheDateBoxTakesTheLinesIntoItsPeriodOrKeepsTheFocusWhenLocked)
{
    periods::setActive(b.db(), QStringLiteral("05"), false);
    auto form = open<TfmTransferVoucher>();
    QDateEdit *date = typeRentAgainstCash(form.get());
    ASSERT_NE(date, nullptr);
    const auto leaveWith = [&](QDate d) {
        date->setFocus();
        date->setDate(d);
        press(Qt::Key_Return);
        QCoreApplication::processEvents(); // the date is judged once the focus has moved
    };

    leaveWith(QDate(2026, 4, 2));
    EXPECT_TRUE(b.prompter.shown.isEmpty());
    EXPECT_EQ(form->entry().header().string(u"Period"), "04");
    EXPECT_EQ(form->entry().lines().string(u"Period"), "04");

    leaveWith(QDate(2026, 5, 20));
    EXPECT_EQ(b.prompter.shown, QStringList{"PeriodLocked"});
    EXPECT_EQ(focused(), date);
    EXPECT_EQ(form->entry().header().string(u"Period"), "04");
    mnemonic(form.get(), "BitBtnSave");
    EXPECT_EQ(b.prompter.shown, (QStringList{"PeriodLocked", "PeriodLocked"}));
    EXPECT_TRUE(form->entry().isEditing());
    EXPECT_EQ(b.books.count("gl"), 0);

    b.prompter.shown.clear();
    leaveWith(QDate(2026, 4, 3));
    mnemonic(form.get(), "BitBtnSave");
    EXPECT_EQ(b.prompter.shown, QStringList{"PrintVoucher"});
    EXPECT_EQ(b.books.stored("gl", "Period", "VoucherNo", "GV000001").toString(), "04");
    EXPECT_EQ(b.movement(rent, "04"), whole(30));
    EXPECT_TRUE(b.consistent());
}

// After Edit the date box has the focus: the date typed replaces the one shown, and one Tab
// goes on to the memo.
TEST_F(VoucherWindows, AfterEditATypedDateReplacesTheShownOneAndTabLeavesTheBox)
{
    storeTransfer(5);
    auto form = open<TfmTransferVoucher>();
    mnemonic(form.get(), "BitBtnEdit");
    auto *date = form->findChild<QDateEdit *>(QStringLiteral("VoucherDate"));
    ASSERT_EQ(focused(), date);
    type("02/04/2026");
    press(Qt::Key_Tab);
    QCoreApplication::processEvents(); // the date is judged once the focus has moved
    EXPECT_EQ(focused(), form->findChild<QWidget *>(QStringLiteral("Memo")));
    EXPECT_EQ(form->entry().header().date(u"VoucherDate"), QDate(2026, 4, 2));
    EXPECT_EQ(form->entry().header().string(u"Period"), "04");
    EXPECT_EQ(b.prompter.shown, QStringList{"EditRecord"});
}

// The date clicked, all of it selected with Ctrl+A and a new one typed: the voucher is saved
// under that date and its period, and the remark after the box keeps what it said.
TEST_F(VoucherWindows, ADateTypedOverTheSelectedDateIsTheVouchersDate)
{
    auto form = open<TfmTransferVoucher>();
    QDateEdit *date = typeRentAgainstCash(form.get());
    ASSERT_NE(date, nullptr);
    QTest::mouseClick(date->findChild<QLineEdit *>(), Qt::LeftButton);
    ASSERT_EQ(focused(), date);
    press(Qt::Key_A, Qt::ControlModifier);
    type("14/12/2026");
    EXPECT_EQ(focused(), date);
    press(Qt::Key_Tab);
    QCoreApplication::processEvents(); // the date is judged once the focus has moved
    EXPECT_EQ(focused(), form->findChild<QWidget *>(QStringLiteral("Memo")));
    EXPECT_EQ(form->entry().header().date(u"VoucherDate"), QDate(2026, 12, 14));
    EXPECT_EQ(form->entry().header().string(u"Memo"), "March rent");

    mnemonic(form.get(), "BitBtnSave");
    EXPECT_EQ(b.prompter.shown, QStringList{"PrintVoucher"});
    EXPECT_EQ(b.books.stored("gl", "Period", "VoucherNo", "GV000001").toString(), "12");
    EXPECT_EQ(b.books.stored("gl", "Memo", "VoucherNo", "GV000001").toString(), "March rent");
    EXPECT_EQ(b.movement(rent, "12"), whole(30));
    EXPECT_TRUE(b.consistent());
}

// A refused entry keeps the cursor where it was typed, the text as typed: an amount that is no
// number, an account the chart does not hold.
TEST_F(VoucherWindows, ARefusedEntryStaysInItsCellAsTyped)
{
    struct Case {
        QStringList typed; // cells from the account code on, the last one refused
        int column;
        QString text;
    };
    const Case cases[] = {
        {{rent, "12x4"}, 2, "12x4"},
        {{"9999", "10", "", "typo"}, 0, "9999"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        b.prompter.shown.clear();
        auto form = open<TfmTransferVoucher>();
        startTransfer(form.get());
        cells(c.typed);
        EXPECT_EQ(b.prompter.shown.size(), 1) << b.prompter.shown.join(u'\n').toStdString();
        EXPECT_EQ(form->grid()->currentIndex().column(), c.column);
        EXPECT_EQ(typedInCell(form->grid()), c.text);
        b.prompter.answers = {true}; // "AbortRecord"
        form->close();
    }
    EXPECT_EQ(b.books.count("glitem"), 0);
}

// The text cells take no more than their fields hold: 15 characters of code, 50 of remark.
TEST_F(VoucherWindows, TheGridsTextCellsTakeNoMoreThanTheirFieldsHold)
{
    auto form = open<TfmTransferVoucher>();
    startTransfer(form.get());
    cells({rent, "5", "", QString(60, u'r')}); // the cursor goes on to the code of a new line
    EXPECT_EQ(form->grid()->model()->index(0, 4).data().toString(), QString(50, u'r'));
    type(QString(20, u'9'));
    EXPECT_EQ(typedInCell(form->grid()), QString(15, u'9'));
}

TEST_F(VoucherWindows, TheCreditColumnProposesWhatBalancesTheVoucher)
{
    auto form = open<TfmTransferVoucher>();
    startTransfer(form.get());
    cells({rent, "250", "", ""});
    cells({cash, ""}); // the cursor enters the credit column
    const QModelIndex at = form->grid()->currentIndex();
    EXPECT_EQ(at.column(), 3);
    EXPECT_EQ(at.data().toString(), "250.00");
    EXPECT_EQ(form->entry().lines().money(u"Cr"), whole(250));
    type("100"); // typing replaces the proposal
    press(Qt::Key_Return);
    EXPECT_EQ(form->entry().lines().money(u"Cr"), whole(100));
}

TEST_F(VoucherWindows, ClosingWhileEnteringRunsCancel)
{
    auto form = open<TfmTransferVoucher>();
    startTransfer(form.get());
    cells({rent, "10", "", ""});
    b.prompter.answers = {false};
    form->close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->entry().isEditing());
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(b.books.count("glitem"), 0);
    EXPECT_EQ(b.movement(rent, "03"), Money());
}

TEST_F(VoucherWindows, DeleteRemovesTheLineAndItsEffect)
{
    auto form = open<TfmTransferVoucher>();
    startTransfer(form.get());
    cells({rent, "70", "", ""});
    cells({cash, "", "", ""});
    press(Qt::Key_Up); // leaving the new line empty drops it
    press(Qt::Key_Up);
    press(Qt::Key_Delete);
    ASSERT_EQ(form->entry().lines().recordCount(), 1);
    EXPECT_EQ(form->entry().lines().string(u"AccountCode"), cash);
    EXPECT_EQ(form->entry().header().money(u"TotalDr"), Money());
    EXPECT_EQ(form->entry().header().money(u"TotalCr"), whole(70));
}

TEST_F(VoucherWindows, F6TakesTheAccountTheChartShowsWhenClosed)
{
    auto form = open<TfmTransferVoucher>();
    startTransfer(form.get());
    QTimer::singleShot(0, [] {
        auto *chart = qobject_cast<TfmACChart *>(QApplication::activeModalWidget());
        ASSERT_NE(chart, nullptr);
        chart->findChild<QAbstractButton *>(QStringLiteral("Last"))->click();  // 8200
        chart->findChild<QAbstractButton *>(QStringLiteral("Prior"))->click(); // 8100
        chart->close();
    });
    press(Qt::Key_F6);
    EXPECT_EQ(form->entry().lines().string(u"AccountCode"), rent);
    const QModelIndex at = form->grid()->currentIndex();
    EXPECT_EQ(at.column(), 2); // the debit
    EXPECT_EQ(at.sibling(at.row(), 1).data().toString(), "Account " + rent);
}

TEST_F(VoucherWindows, AnIncomeVoucherWantsItsBankAccountBeforeItsLines)
{
    auto form = open<TfmIncomeVoucher>();
    mnemonic(form.get(), "BitBtnAdd");
    cells({"", "", "", "", ""}); // number, date, no bank account, cheque, amount: into the grid
    EXPECT_EQ(b.prompter.shown, QStringList{"DebitCode"});
    cells({bank, "123456", "1000"});
    ASSERT_EQ(focused(), form->grid());
    cells({sales, "600", "cash sale"});
    cells({otherIncome, "", ""}); // the amount takes what is left: 400
    mnemonic(form.get(), "BitBtnSave");

    EXPECT_EQ(b.prompter.shown, (QStringList{"DebitCode", "PrintVoucher"}));
    EXPECT_FALSE(form->entry().isEditing());
    EXPECT_EQ(b.books.stored("IV", "ChequeNo", "AccountCode", bank).toString(), "123456");
    EXPECT_EQ(b.movement(bank, "03"), whole(1000));
    EXPECT_EQ(b.movement(sales, "03"), whole(-600));
    EXPECT_EQ(b.movement(otherIncome, "03"), whole(-400));
    EXPECT_EQ(b.books.count("Jnl"), 3);
    EXPECT_TRUE(b.consistent());
}

TEST_F(VoucherWindows, EditIsRefusedInALockedPeriod)
{
    storeTransfer(5);
    periods::setActive(b.db(), QStringLiteral("03"), false);
    auto form = open<TfmTransferVoucher>();
    mnemonic(form.get(), "BitBtnEdit");
    EXPECT_EQ(b.prompter.shown, QStringList{"PeriodLocked"}); // not asked "EditRecord" first
    EXPECT_FALSE(form->entry().isEditing());

    periods::setActive(b.db(), QStringLiteral("03"), true);
    b.prompter.shown.clear();
    mnemonic(form.get(), "BitBtnEdit");
    EXPECT_EQ(b.prompter.shown, QStringList{"EditRecord"});
    EXPECT_TRUE(form->entry().isEditing());
}

TEST_F(VoucherWindows, ReSavingAllVouchersLeavesTheBalancesAsTheyWere)
{
    for (int i = 1; i <= 3; ++i)
        storeTransfer(i);
    periods::setActive(b.db(), QStringLiteral("03"), false); // re-saving is not stopped by a lock
    const Money cashBefore = b.runningBalance(cash);
    auto form = open<TfmTransferVoucher>();
    press(Qt::Key_F9, Qt::ControlModifier);
    EXPECT_EQ(b.prompter.shown, QStringList{"ReSave"});
    EXPECT_FALSE(form->entry().isEditing());
    EXPECT_EQ(b.runningBalance(cash), cashBefore);
    EXPECT_EQ(b.movement(rent, "03"), whole(6));
    EXPECT_EQ(b.journalRows("GV000003"), 2);
    EXPECT_TRUE(b.consistent());
}

} // namespace
