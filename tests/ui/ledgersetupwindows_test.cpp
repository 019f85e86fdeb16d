// The ledger's set-up windows offscreen, driven by keys where a bookkeeper uses keys: an account
// added on an empty chart, the replacement code when another workstation took the code, delete
// refused while the account has a balance, the chart as the voucher grids' picker, control
// accounts saved and refused without the right, a period locked and removed in the grid, the
// accounting year dialog, and the opening sequence of new books.
#include "ledger/accountingyear.h"
#include "ledger/controlaccounts.h"
#include "ledger/periods.h"
#include "ledger/ui/accountdropdown.h"
#include "ledger/ui/newbooks.h"
#include "ledger/ui/tfmacchart.h"
#include "ledger/ui/tfmacstart.h"
#include "ledger/ui/tfmcontrolac.h"
#include "ledger/ui/tfmperiod.h"
#include "books/masterdata.h"
#include "store/session.h"
#include "support/keyboard.h"
#include "support/qtprinters.h"
#include "support/scriptedprompter.h"
#include "support/tempbooks.h"
#include "support/windowkit.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>

namespace {

Money whole(qint64 n)
{
    return Money::fromWhole(n);
}

// A date of the single company record, as stored.
QDate companyDate(Database &db, const char *field)
{
    SqlResult q = db.exec(QStringLiteral("SELECT %1 FROM company").arg(QLatin1String(field)));
    return q.next() ? q.value(0).toDate() : QDate();
}

struct LedgerSetupWindows : ::testing::Test, WindowKit {
    TempBooks books;
    Session session;
    ScriptedPrompter prompter;
    std::unique_ptr<MasterData> md;

    void SetUp() override
    {
        session.currentUserId = QStringLiteral("SUPERVISOR");
        session.today = QDate(2026, 3, 15);
        session.periodCount = accountingyear::setUp(books.db(), QDate(2026, 1, 1), 12);
        md = std::make_unique<MasterData>(books.db(), session, prompter);
    }

    ShellServices services() { return {books.db(), session, prompter, texts, settings, nullptr, md.get()}; }

    template <class Form>
    std::unique_ptr<Form> open()
    {
        return openWindow<Form>(services());
    }

    void addAccount(const QString &code, Money opening = {})
    {
        Dataset &chart = md->taACChart();
        chart.append();
        chart.setValue(u"AccountCode", code);
        chart.setValue(u"AccountName", QStringLiteral("Account ") + code);
        chart.setValue(u"Type", QStringLiteral("15"));
        chart.setMoney(u"Opening", opening);
        chart.post();
    }

    Money storedMoney(const char *table, const char *field, const QString &code, const char *period = nullptr)
    {
        SqlResult q = period ? books.db().exec(QStringLiteral("SELECT %1 FROM %2 WHERE AccountCode = ? AND Period = ?")
                                                   .arg(QLatin1String(field), QLatin1String(table)),
                                               {code, QString::fromLatin1(period)})
                             : books.db().exec(QStringLiteral("SELECT %1 FROM %2 WHERE AccountCode = ?")
                                                   .arg(QLatin1String(field), QLatin1String(table)),
                                               {code});
        return q.next() ? Money::fromUnits(q.value(0).toLongLong()) : Money();
    }

    int balanceRows(const QString &code)
    {
        SqlResult q = books.db().exec(QStringLiteral("SELECT COUNT(*) FROM ACBal WHERE AccountCode = ?"), {code});
        return q.next() ? q.value(0).toInt() : -1;
    }

    // "&Add" on a chart holding "1000", the proposal "1001" left and a name typed; then another
    // workstation stores "1001".
    std::unique_ptr<TfmACChart> startAddingWhileAnotherWorkstationTakesTheCode()
    {
        addAccount(QStringLiteral("1000"));
        auto form = open<TfmACChart>();
        mnemonic(form.get(), "BitBtnAdd");
        press(Qt::Key_Return); // "1001" is free as the code box is left
        type(QStringLiteral("Petty cash"));
        books.openAnother()->exec(
            QStringLiteral("INSERT INTO acchart (AccountCode, AccountName) VALUES ('1001', 'Their cash')"));
        return form;
    }
};

} // namespace

TEST_F(LedgerSetupWindows, AnAccountAddedByKeyboardOnAnEmptyChartGetsItsBalanceRows)
{
    auto form = open<TfmACChart>();
    auto *code = form->findChild<QLineEdit *>(QStringLiteral("AccountCode"));
    EXPECT_EQ(enabledCommands(form.get()), "First Add Edit Delete Exit Search");
    EXPECT_TRUE(code->isReadOnly());

    mnemonic(form.get(), "BitBtnAdd");
    EXPECT_EQ(focused(), code);
    EXPECT_EQ(code->text(), "1001");
    EXPECT_FALSE(code->isReadOnly());
    EXPECT_EQ(enabledCommands(form.get()), "Cancel Save");
    press(Qt::Key_Return); // the code as proposed: on to the name, past the bank box
    EXPECT_EQ(focused(), child(form.get(), "AccountName"));
    type(QStringLiteral("Cash in hand"));
    press(Qt::Key_Return);
    press(Qt::Key_Return); // no second name
    press(Qt::Key_Return); // the type as proposed; Enter passes the bank box by
    type(QStringLiteral("250"));
    EXPECT_EQ(focused(), child(form.get(), "Opening"));
    mnemonic(form.get(), "BitBtnSave");

    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.shown.join(u' ').toStdString();
    EXPECT_EQ(books.stored("acchart", "AccountName", "AccountCode", "1001").toString(), "Cash in hand");
    EXPECT_EQ(books.stored("acchart", "Type", "AccountCode", "1001").toString(), "10");
    EXPECT_FALSE(books.stored("acchart", "Bank", "AccountCode", "1001").toBool()); // no space ticked it
    EXPECT_EQ(storedMoney("acchart", "CurrentBal", "1001"), whole(250));
    EXPECT_EQ(balanceRows("1001"), 13); // "00" and the twelve periods
    EXPECT_EQ(storedMoney("ACBal", "CurrentBal", "1001", "00"), whole(250));
    EXPECT_EQ(storedMoney("ACBal", "YTDBal", "1001", "12"), whole(250));
    EXPECT_EQ(enabledCommands(form.get()), "First Add Edit Delete Exit Search");
    EXPECT_TRUE(code->isReadOnly());
    EXPECT_EQ(form->shownAccount(), "1001");
}

TEST_F(LedgerSetupWindows, ACodeAnotherWorkstationStoredMeanwhileIsReplacedOnYes)
{
    auto form = startAddingWhileAnotherWorkstationTakesTheCode();
    prompter.answers = {true};
    mnemonic(form.get(), "BitBtnSave");
    EXPECT_EQ(prompter.shown, QStringList{"UsedByReplace"});
    EXPECT_EQ(books.stored("acchart", "AccountName", "AccountCode", "1002").toString(), "Petty cash");
    EXPECT_EQ(books.stored("acchart", "AccountName", "AccountCode", "1001").toString(), "Their cash");
    EXPECT_EQ(balanceRows("1002"), 13);
    EXPECT_EQ(form->shownAccount(), "1002");
}

TEST_F(LedgerSetupWindows, OnNoToTheReplacementNothingIsStoredAndTheCodeBoxHasTheFocus)
{
    auto form = startAddingWhileAnotherWorkstationTakesTheCode();
    prompter.answers = {false};
    mnemonic(form.get(), "BitBtnSave");
    EXPECT_EQ(prompter.shown, QStringList{"UsedByReplace"});
    EXPECT_EQ(focused(), child(form.get(), "AccountCode"));
    EXPECT_EQ(enabledCommands(form.get()), "Cancel Save");
    EXPECT_EQ(books.count("acchart"), 2);

    // Leaving the code box takes the free code without asking again.
    mnemonic(form.get(), "BitBtnSave");
    EXPECT_EQ(prompter.shown, QStringList{"UsedByReplace"});
    EXPECT_EQ(books.stored("acchart", "AccountName", "AccountCode", "1002").toString(), "Petty cash");
}

TEST_F(LedgerSetupWindows, DeleteIsRefusedWhileTheAccountHasABalance)
{
    struct Case {
        const char *code;
        qint64 opening;
        QStringList shown;
        bool kept;
    };
    const Case cases[] = {
        {"1100", 100, {"DeleteRecord", "HaveBal"}, true},
        {"1200", 0, {"DeleteRecord"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QString::fromLatin1(c.code);
        addAccount(code, whole(c.opening));
        prompter.shown.clear();
        auto form = std::make_unique<TfmACChart>(services(), nullptr, code);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        mnemonic(form.get(), "BitBtnDelete");
        EXPECT_EQ(prompter.shown, c.shown);
        EXPECT_EQ(books.stored("acchart", "AccountCode", "AccountCode", code).isValid(), c.kept);
        EXPECT_EQ(balanceRows(code), c.kept ? 13 : 0);
    }
}

TEST_F(LedgerSetupWindows, ClosingWhileAddingAsksAndKeepsTheWindowOnNo)
{
    auto form = open<TfmACChart>();
    mnemonic(form.get(), "BitBtnAdd");
    prompter.answers = {false, true};
    form->close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(enabledCommands(form.get()), "Cancel Save");
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(prompter.shown, (QStringList{"AbortRecord", "AbortRecord"}));
    EXPECT_EQ(books.count("acchart"), 0);
    EXPECT_EQ(md->taACChart().state(), DatasetState::Browse);
}

TEST_F(LedgerSetupWindows, AsAPickerTheChartAnswersTheAccountItShowsWhenClosed)
{
    for (const char *code : {"1000", "1020", "4000"})
        addAccount(QString::fromLatin1(code));
    QString startedAt;
    QTimer::singleShot(0, [&] {
        auto *chart = qobject_cast<TfmACChart *>(QApplication::activeModalWidget());
        ASSERT_NE(chart, nullptr);
        startedAt = chart->shownAccount();
        qobject_cast<QAbstractButton *>(child(chart, "Next"))->click();
        qobject_cast<QAbstractButton *>(child(chart, "BitBtnExit"))->click();
    });
    EXPECT_EQ(TfmACChart::pickAccount(services(), nullptr, QStringLiteral("1010")), "4000");
    EXPECT_EQ(startedAt, "1020"); // the nearest code at or after the line's
}

TEST_F(LedgerSetupWindows, ControlAccountsAreChosenFromTheChartAndSaved)
{
    for (const char *code : {"1500", "2000", "3800", "4000"})
        addAccount(QString::fromLatin1(code));
    ASSERT_TRUE(controlaccounts::write(*md, {{"Sale", "4000"}, {"AP", "2000"}}));

    auto form = open<TfmControlAC>();
    EXPECT_EQ(form->box("AP")->code(), "2000");
    form->box("AR")->setFocus();
    type(QStringLiteral("15"));
    EXPECT_EQ(form->box("AR")->code(), "1500");
    EXPECT_EQ(form->box("AR")->shownText(), "1500  Account 1500"); // the name beside the code
    form->box("Sale")->setFocus();
    press(Qt::Key_Delete);
    EXPECT_EQ(form->box("Sale")->code(), "");
    form->box("RetainedEarning")->setFocus();
    press(Qt::Key_Down); // the first account
    mnemonic(form.get(), "BitBtnSave");

    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.shown.join(u' ').toStdString();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    const QList<controlaccounts::Assignment> stored = controlaccounts::read(books.db());
    const auto code = [&](const char *field) {
        for (const controlaccounts::Assignment &a : stored)
            if (a.field == QLatin1String(field))
                return a.code;
        return QString();
    };
    EXPECT_EQ(code("AR"), "1500");
    EXPECT_EQ(code("Sale"), "");
    EXPECT_EQ(code("RetainedEarning"), "1500");
    EXPECT_EQ(code("AP"), "2000");
}

TEST_F(LedgerSetupWindows, WithoutTheEditRightAControlAccountDoesNotChange)
{
    addAccount(QStringLiteral("1500"));
    session.currentUserId = QStringLiteral("CLERK"); // no rights rows
    auto form = open<TfmControlAC>();
    form->box("AR")->setFocus();
    press(Qt::Key_Down);
    EXPECT_EQ(prompter.shown, QStringList{"NoRight"});
    EXPECT_EQ(form->box("AR")->code(), "");
    mnemonic(form.get(), "BitBtnSave");
    EXPECT_EQ(books.count("AcDef"), 0);
}

TEST_F(LedgerSetupWindows, APeriodIsLockedAndRemovedInTheGrid)
{
    auto form = open<TfmPeriod>();
    QTableView *grid = form->grid();
    ASSERT_EQ(grid->model()->rowCount(), 12);
    EXPECT_EQ(grid->model()->index(2, 1).data().toString(), "01/03/2026");
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(2, 3));
    press(Qt::Key_Space);
    EXPECT_FALSE(periods::isPeriodOpen(books.db(), QStringLiteral("03")));
    EXPECT_TRUE(periods::isPeriodOpen(books.db(), QStringLiteral("04")));
    press(Qt::Key_Space);
    EXPECT_TRUE(periods::isPeriodOpen(books.db(), QStringLiteral("03")));

    grid->setCurrentIndex(grid->model()->index(11, 3));
    prompter.answers = {false, true};
    press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(periods::list(books.db()).size(), 12);
    press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(prompter.shown, (QStringList{"Delete record?", "Delete record?"}));
    EXPECT_EQ(periods::list(books.db()).size(), 11);
    EXPECT_EQ(grid->model()->rowCount(), 11);
}

TEST_F(LedgerSetupWindows, ThirteenPeriodsFromTheFirstOfAprilEndOnTheLastOfAprilNextYear)
{
    auto form = open<TfmACStart>();
    QSpinBox *count = form->periodCountBox();
    EXPECT_EQ(count->value(), 12);
    count->setFocus();
    count->selectAll();
    type(QStringLiteral("0"));
    press(Qt::Key_Tab);
    EXPECT_EQ(count->value(), 12); // zero or less is the default
    form->startDateBox()->setDate(QDate(2026, 4, 1));
    count->setFocus();
    count->selectAll();
    type(QStringLiteral("13"));
    press(Qt::Key_Tab);
    EXPECT_EQ(form->endDateBox()->date(), QDate(2027, 4, 30));
    mnemonic(form.get(), "BitBtnOK");

    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(session.periodCount, 13);
    EXPECT_EQ(companyDate(books.db(), "EndDate"), QDate(2027, 4, 30));
    const QList<periods::Period> laidOut = periods::list(books.db());
    ASSERT_EQ(laidOut.size(), 13);
    EXPECT_EQ(laidOut.last(), (periods::Period{"13", QDate(2027, 4, 1), QDate(2027, 4, 30), true}));
}

TEST_F(LedgerSetupWindows, AStartDateTypedOverTheSelectedDateIsTheYearsStart)
{
    auto form = open<TfmACStart>();
    QDateEdit *start = form->startDateBox();
    QTest::mouseClick(start->findChild<QLineEdit *>(), Qt::LeftButton);
    ASSERT_EQ(focused(), start);
    press(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("01052026"));
    EXPECT_EQ(focused(), start);
    press(Qt::Key_Tab);
    EXPECT_EQ(start->date(), QDate(2026, 5, 1));
    EXPECT_EQ(form->endDateBox()->date(), QDate(2027, 4, 30));
}

// Enter is "&OK"; Cancel leaves the year of books that have one as it was.
TEST_F(LedgerSetupWindows, TheAccountingYearDialogTakesEnterAsOkAndCancelKeepsTheYear)
{
    struct Case {
        Qt::Key key;
        QDialog::DialogCode result;
        qsizetype periods;
    };
    for (const Case &c : {Case{Qt::Key_Escape, QDialog::Rejected, 12}, Case{Qt::Key_Return, QDialog::Accepted, 6}}) {
        SCOPED_TRACE(c.key);
        auto form = open<TfmACStart>();
        form->periodCountBox()->setFocus();
        form->periodCountBox()->selectAll();
        type(QStringLiteral("6"));
        press(c.key);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->result(), c.result);
        EXPECT_EQ(periods::list(books.db()).size(), c.periods);
        EXPECT_EQ(session.periodCount, c.periods);
    }
}

TEST_F(LedgerSetupWindows, ANewYearOnBooksWithVouchersNeedsTheYearEndRight)
{
    books.db().exec(QStringLiteral("INSERT INTO gl (VoucherNo, Period, TotalDr, TotalCr) VALUES ('GV1', '03', 0, 0)"));
    session.currentUserId = QStringLiteral("CLERK");
    auto form = open<TfmACStart>();
    form->periodCountBox()->setFocus();
    form->periodCountBox()->selectAll();
    type(QStringLiteral("6"));
    press(Qt::Key_Return);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(prompter.shown, QStringList{"NoRight"});
    EXPECT_EQ(periods::list(books.db()).size(), 12);
    EXPECT_EQ(session.periodCount, 12);
}

// New books: a company without a year and an empty chart, as the first logon finds them.
TEST(NewBooksAtStart, TheYearIsSetUpEvenWhenTheDialogIsClosedAndTheChartIsSeededOnYes)
{
    TempBooks books;
    Session session;
    session.currentUserId = QStringLiteral("SUPERVISOR");
    session.today = QDate(2026, 3, 15);
    ScriptedPrompter prompter;
    WindowKit kit;
    MasterData md(books.db(), session, prompter);
    ShellServices services{books.db(), session, prompter, kit.texts, kit.settings, nullptr, &md};

    bool dialogShown = false;
    QTimer::singleShot(0, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        dialogShown = qobject_cast<TfmACStart *>(dialog) != nullptr;
        if (dialog)
            dialog->close();
    });
    prompter.answers = {true}; // "AppendAC"
    setUpNewBooks(services, nullptr);

    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(prompter.shown, QStringList{"AppendAC"});
    EXPECT_EQ(periods::list(books.db()).size(), 12);
    EXPECT_EQ(companyDate(books.db(), "StartDate"), QDate(2026, 1, 1));
    EXPECT_GT(books.count("acchart"), 20);
    EXPECT_EQ(controlaccounts::read(books.db()), controlaccounts::defaults());
}
