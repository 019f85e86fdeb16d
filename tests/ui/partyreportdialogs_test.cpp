// The receivable and payable report dialogs and the cheque window offscreen: the criteria start
// at their defaults (the whole file, this month, today), a From code is copied into To, the
// "Print Range:" text of the report follows the criteria, the menu items pass the rights gate of
// their function; the cheque takes its payee from one file at a time, refreshes the words as the
// amount is typed and keeps its language when the other windows' language keys are pressed; it
// shows its date, amount and words as the program does, takes a payee by Enter and refuses a
// missing or bad amount.
#include "reports/ui/partybalancedialogs.h"
#include "reports/ui/partyjournaldialogs.h"
#include "reports/ui/statementdialogs.h"
#include "reports/ui/tfmcheque.h"
#include "shell/ui/tfmlogon.h"
#include "shell/ui/tmainform.h"
#include "store/ui/codelookup.h"
#include "support/keyboard.h"
#include "support/postingbooks.h"
#include "support/qtprinters.h"
#include "support/windowkit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct PartyReportDialogs : ::testing::Test, WindowKit {
    PostingBooks b;
    QTemporaryDir dir;

    void SetUp() override
    {
        b.session.currentUserId = QStringLiteral("SUPERVISOR");
        for (const char *sql :
             {R"(INSERT INTO client (ClientCode, EName, Active) VALUES ('C001', 'Kowloon Traders', 1),)"
              R"( ('C002', 'Lantau Stores', 1), ('C003', 'Macau Supplies', 1))",
              R"(INSERT INTO vendor (VendorCode, EName, Active) VALUES ('V001', 'Guangzhou Textiles', 1),)"
              R"( ('V002', 'Taipei Electronics', 1))",
              R"(INSERT INTO ARJNL (JnlNo, ClientCode, JnlDate, BillNo, VoucherType, TotalDr, TotalCr))"
              R"( VALUES ('AR00001', 'C001', '2026-03-05', 'AR00001', 'PM', 0, 10000000),)"
              R"( ('GV00001', 'C002', '2026-01-12', 'I000001', 'In', 10000000, 0))"})
            b.db().exec(QString::fromLatin1(sql));
    }
    ShellServices services() { return {b.db(), b.session, b.prompter, texts, settings, nullptr, b.md.get()}; }

    // The report as the dialog saves it to a text file, line by line.
    QStringList savedText(ReportDialog &dialog)
    {
        const QString path = dir.filePath(QStringLiteral("report.txt"));
        EXPECT_TRUE(dialog.saveReportAs(ExportFormat::Text, path)) << b.prompter.shown.join(u'\n').toStdString();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll()).split(u'\n');
    }
};

CodeLookupBox *box(QWidget &dialog, const char *name)
{
    return dialog.findChild<CodeLookupBox *>(QString::fromLatin1(name));
}

// A code chosen from a list, as the user's pick closes it.
void choose(QWidget &dialog, const char *name, const char *code)
{
    box(dialog, name)->setCode(QString::fromLatin1(code));
    Q_EMIT box(dialog, name)->chosen(QString::fromLatin1(code));
}

QDate date(QWidget &dialog, const char *name)
{
    return dialog.findChild<QDateEdit *>(QString::fromLatin1(name))->date();
}

} // namespace

TEST_F(PartyReportDialogs, CodeRangesSpanTheWholeFileAndAFromCodeIsCopiedToTo)
{
    TDlgClientBalance balance(services());
    TDlgClientAging aging(services());
    TDlgClientPayment payments(services());
    TDlgARJournal arJournal(services());
    TDlgApJournal apJournal(services());
    TDlgVendorUnpaid vendorUnpaid(services());
    const struct {
        ReportDialog *dialog;
        const char *first, *last, *chosen;
    } cases[] = {
        {&balance, "C001", "C003", "C002"},      {&aging, "C001", "C003", "C002"},
        {&payments, "C001", "C003", "C003"},     {&arJournal, "C001", "C003", "C002"},
        {&apJournal, "V001", "V002", "V001"},    {&vendorUnpaid, "V001", "V002", "V002"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dialog->metaObject()->className());
        EXPECT_EQ(box(*c.dialog, "wwDBLCFrom")->code(), QString::fromLatin1(c.first));
        EXPECT_EQ(box(*c.dialog, "wwDBLCTo")->code(), QString::fromLatin1(c.last));
        choose(*c.dialog, "wwDBLCFrom", c.chosen);
        EXPECT_EQ(box(*c.dialog, "wwDBLCTo")->code(), QString::fromLatin1(c.chosen));
    }
}

TEST_F(PartyReportDialogs, DatesStartAtThisMonthAndTodayAndTheStatementsIssueDateFollowsItsToDate)
{
    TDlgARJournal journal(services());
    EXPECT_EQ(date(journal, "DateEdit1"), QDate(2026, 3, 1));
    EXPECT_EQ(date(journal, "DateEdit2"), QDate(2026, 3, 31));
    EXPECT_TRUE(journal.findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->isChecked());

    TDlgClientBalance balance(services());
    EXPECT_EQ(date(balance, "DateEdit1"), QDate(2026, 3, 15));
    EXPECT_TRUE(balance.findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->isChecked());

    TDlgClientStatement statement(services());
    EXPECT_EQ(date(statement, "DateEdit3"), QDate(2026, 3, 31));
    statement.findChild<QDateEdit *>(QStringLiteral("DateEdit2"))->setDate(QDate(2026, 4, 30));
    EXPECT_EQ(date(statement, "DateEdit3"), QDate(2026, 4, 30));

    TDlgClientOutStatement outstanding(services());
    EXPECT_EQ(date(outstanding, "DateEdit3"), QDate(2026, 3, 15));
    outstanding.findChild<QDateEdit *>(QStringLiteral("DateEdit2"))->setDate(QDate(2026, 4, 30));
    EXPECT_EQ(date(outstanding, "DateEdit3"), QDate(2026, 3, 15));

    TdlgAcArVoucher vouchers(services());
    EXPECT_EQ(box(vouchers, "wwDBLCFrom")->code(), "AR00001");
    EXPECT_EQ(box(vouchers, "wwDBLCTo")->code(), "GV00001");
}

TEST_F(PartyReportDialogs, ThePrintRangeFollowsTheCriteria)
{
    TDlgARJournal journal(services());
    choose(journal, "wwDBLCFrom", "C002");
    box(journal, "wwDBLCTo")->setCode(QStringLiteral("C003"));
    journal.findChild<QDateEdit *>(QStringLiteral("DateEdit1"))->setDate(QDate(2026, 1, 1));
    EXPECT_TRUE(savedText(journal).contains(QStringLiteral("Print Range: C002 - C003; 01/01/2026 - 31/03/2026")));

    TDlgClientPayment payments(services());
    EXPECT_TRUE(savedText(payments).contains(QStringLiteral("Print Range: C001 - C003; 01/03/2026 - 31/03/2026")));

    TDlgVendorBalance vendors(services());
    choose(vendors, "wwDBLCFrom", "V002");
    const QStringList text = savedText(vendors);
    EXPECT_TRUE(text.contains(QStringLiteral("Print Range: V002 - V002")));
    EXPECT_FALSE(text.join(u'\n').contains(QStringLiteral("Guangzhou"))) << "outside the range";
}

TEST_F(PartyReportDialogs, EachMenuItemAsksForTheReadRightOfItsFunction)
{
    b.session.currentUserId = QStringLiteral("CLERK"); // no rights rows at all
    TfmLogon logon(b.db(), b.session, b.prompter, texts);
    TMainForm main(services(), logon);
    const char *items[] = {"AccountReceivableVoucher2", "AccountReceivableJournalReport1", "CustomerBalanceReport1",
                           "CustomerUnpaidInvoiceReport1", "CustomerAgingReport1", "CustomerStatement1",
                           "CustomerOutstandingInvoiceStatement1", "CustomerPaymentHistory1", "AccountPayableVoucher2",
                           "AccountPayableJournalReport11", "VendorBalanceReport1", "UnpaidVendorInvoiceReport1",
                           "PrintCheque1"};
    for (const char *item : items) {
        SCOPED_TRACE(item);
        b.prompter.shown.clear();
        QAction *action = main.action(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->isEnabled());
        action->trigger(); // refused before any window opens
        EXPECT_EQ(b.prompter.shown, QStringList{"NoRight"});
    }
}

TEST_F(PartyReportDialogs, TheChequeTakesItsPayeeFromOneFileAndItsWordsFollowTheAmount)
{
    TfmCheque cheque(services());
    auto *pay = cheque.findChild<QLineEdit *>(QStringLiteral("EditPay"));
    auto *amount = cheque.findChild<QLineEdit *>(QStringLiteral("EditAmount"));
    auto *words = cheque.findChild<QLabel *>(QStringLiteral("EditDollars"));
    EXPECT_EQ(date(cheque, "DateTimePicker1"), QDate(2026, 3, 15));

    choose(cheque, "wwDBLCClient", "C002");
    EXPECT_EQ(pay->text(), "Lantau Stores");
    choose(cheque, "wwDBLCVendor", "V001");
    EXPECT_EQ(pay->text(), "Guangzhou Textiles");
    EXPECT_EQ(box(cheque, "wwDBLCClient")->currentIndex(), -1);
    EXPECT_EQ(box(cheque, "wwDBLCStaff")->currentIndex(), -1);

    const struct {
        const char *typed;
        const char *words; // what the box shows after it
    } amounts[] = {
        {"1", "ONE DOLLARS  ONLY"},
        {"12", "TWELVE DOLLARS  ONLY"},
        {"12.5", "TWELVE DOLLARS  AND FIFTY CENTS ONLY"},
        {"12.5x", "TWELVE DOLLARS  AND FIFTY CENTS ONLY"}, // not a number: the words stay
        {"0", "TWELVE DOLLARS  AND FIFTY CENTS ONLY"},
    };
    for (const auto &a : amounts) {
        SCOPED_TRACE(a.typed);
        amount->setText(QString::fromLatin1(a.typed));
        EXPECT_EQ(words->text(), QString::fromLatin1(a.words));
    }
    amount->setText(QStringLiteral("100"));
    auto *wordsLanguage = cheque.findChild<QComboBox *>(QStringLiteral("ComboWords"));
    wordsLanguage->setCurrentIndex(wordsLanguage->findText(QStringLiteral("Chinese")));
    EXPECT_EQ(words->text(), QStringLiteral("壹 百 元正"));

    amount->setText(QStringLiteral("1000000000"));
    cheque.EditAmountExit();
    EXPECT_EQ(b.prompter.shown.size(), 1) << "leaving an amount without words says why";
}

TEST_F(PartyReportDialogs, TheChequeKeepsItsLanguageWhenTheOtherWindowsSwitchTheirs)
{
    texts.installKeys({});
    auto cheque = openWindow<TfmCheque>(services());
    const QString title = cheque->windowTitle();
    QTest::keyClick(cheque.get(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(texts.language(), Language::English) << "the cheque's keys are its own";
    EXPECT_EQ(cheque->windowTitle(), title);

    texts.setLanguage(Language::GB); // as the main window's Ctrl+S does
    EXPECT_EQ(cheque->windowTitle(), title);
    auto *amount = cheque->findChild<QLineEdit *>(QStringLiteral("EditAmount"));
    amount->setText(QStringLiteral("20"));
    EXPECT_EQ(cheque->findChild<QLabel *>(QStringLiteral("EditDollars"))->text(), "TWENTY DOLLARS  ONLY");
}

// The cheque window shows its date and its amount as the rest of the program does, the words of
// the longest amount whole, and the choice of words by name in the window's language.
TEST_F(PartyReportDialogs, TheChequeShowsItsDateAmountAndWordsInFull)
{
    for (Language l : allLanguages) {
        SCOPED_TRACE(languageName(l).toStdString());
        texts.setLanguage(l);
        auto cheque = openWindow<TfmCheque>(services());
        EXPECT_EQ(cheque->findChild<QDateEdit *>(QStringLiteral("DateTimePicker1"))->text(), "15/03/2026");
        auto *wordsLanguage = cheque->findChild<QComboBox *>(QStringLiteral("ComboWords"));
        QStringList choices;
        for (int i = 0; i < wordsLanguage->count(); ++i)
            choices << wordsLanguage->itemText(i);
        EXPECT_EQ(choices, (QStringList{texts.text(u"TfmCheque.WordsEnglish"), texts.text(u"TfmCheque.WordsChinese")}));

        auto *amount = cheque->findChild<QLineEdit *>(QStringLiteral("EditAmount"));
        amount->setFocus();
        type(QStringLiteral("777777777.77"));
        press(Qt::Key_Tab);
        EXPECT_EQ(amount->text(), "777,777,777.77");
        auto *words = cheque->findChild<QLabel *>(QStringLiteral("EditDollars"));
        EXPECT_TRUE(words->text().endsWith(u"CENTS ONLY") || words->text().endsWith(u"正")) << words->text().toStdString();
        QApplication::processEvents(); // the layout follows the new words
        EXPECT_LE(words->heightForWidth(words->width()), words->height()) << "the words are cut";
        EXPECT_LE(cheque->width(), 1280);
    }
    EXPECT_TRUE(b.prompter.shown.isEmpty()) << b.prompter.shown.join(u'\n').toStdString();
}

// Enter in a payee box takes the code typed as the payee and goes on to the next box; it does
// not print. An amount missing or not a number is refused with its message, and nothing prints.
TEST_F(PartyReportDialogs, EnterInAPayeeBoxTakesThePayeeAndABadAmountIsRefused)
{
    auto cheque = openWindow<TfmCheque>(services());
    auto *vendor = box(*cheque, "wwDBLCVendor");
    vendor->setFocus();
    type(QStringLiteral("v001"));
    press(Qt::Key_Return);
    EXPECT_EQ(cheque->findChild<QLineEdit *>(QStringLiteral("EditPay"))->text(), "Guangzhou Textiles");
    EXPECT_EQ(vendor->currentText(), "V001");
    EXPECT_NE(focused(), vendor);
    EXPECT_TRUE(b.prompter.shown.isEmpty()) << b.prompter.shown.join(u'\n').toStdString();

    auto *amount = cheque->findChild<QLineEdit *>(QStringLiteral("EditAmount"));
    auto *preview = cheque->findChild<QPushButton *>(QStringLiteral("BitBtnPreview"));
    for (const char *typed : {"", "12x"}) {
        SCOPED_TRACE(typed);
        b.prompter.messages.clear();
        amount->setText(QString::fromLatin1(typed));
        preview->click();
        ASSERT_EQ(b.prompter.messages.size(), 1);
        const Message &said = b.prompter.messages.first();
        EXPECT_EQ(said.key, *typed ? "ChequeNotANumber" : "ChequeNoAmount");
        if (*typed) {
            EXPECT_EQ(said.args, QStringList{QString::fromLatin1(typed)});
        }
        EXPECT_TRUE(preview->isEnabled());
        EXPECT_EQ(focused(), amount);
    }
}
