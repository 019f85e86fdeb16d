// The keys of the record windows, pressed where the focus is: Enter as OK in the company and
// counter windows, Tab through the employee file in the order its boxes are shown, and the
// voucher windows' "&Print Voucher" reached by its Alt letter and by F10, viewing or entering a
// voucher, whichever language the captions were last set in.
#include "ledger/ui/tfmcashvoucher.h"
#include "ledger/ui/tfmtransfervoucher.h"
#include "receivables/ui/tfmcompany.h"
#include "receivables/ui/tfmstaff.h"
#include "receivables/ui/tfmsystemno.h"
#include "store/database.h"
#include "support/keyboard.h"
#include "support/postingbooks.h"
#include "support/transferentry.h"
#include "support/windowkit.h"

#include <QComboBox>
#include <QLineEdit>
#include <functional>

namespace {

struct WindowKeys : ::testing::Test, WindowKit {
    PostingBooks b;

    void SetUp() override { b.session.currentUserId = QStringLiteral("SUPERVISOR"); }
    ShellServices services() { return {b.db(), b.session, b.prompter, texts, settings, nullptr, b.md.get()}; }

    // A field of the one record of company.db or systemno.DB.
    QString single(const char *table, const char *field)
    {
        SqlResult q = b.db().exec(QStringLiteral("SELECT %1 FROM %2")
                                      .arg(Database::quote(QString::fromLatin1(field)),
                                           Database::quote(b.db().table(QString::fromLatin1(table)).sqlName)));
        return q.next() ? q.value(0).toString() : QString();
    }
};

QLineEdit *box(QWidget *form, const char *name)
{
    return form->findChild<QLineEdit *>(QString::fromLatin1(name));
}

} // namespace

TEST_F(WindowKeys, EnterInTheCompanyWindowIsOk)
{
    auto form = openWindow<TfmCompany>(services());
    type(QStringLiteral("Tamrik Trading"));
    press(Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(single("company.db", "EName"), "Tamrik Trading");
}

TEST_F(WindowKeys, EnterInTheCounterWindowIsOkAndAChangeIsKeptOnYes)
{
    openWindow<TfmSystemNo>(services())->close(); // the counter record is made
    auto form = openWindow<TfmSystemNo>(services());
    QLineEdit *voucherNo = box(form.get(), "GLVoucherNo");
    voucherNo->setFocus();
    voucherNo->selectAll();
    type(QStringLiteral("G900"));
    press(Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(b.prompter.shown, QStringList{"SaveRecord"});
    EXPECT_EQ(single("systemno.DB", "GLVoucherNo"), "G900");
}

// Tab follows the boxes as they are shown, row by row: what is typed after each Tab lands in
// the box beside or below, and is what Save stores.
TEST_F(WindowKeys, TabThroughTheEmployeeFileFollowsTheRowsAndKeepsWhatIsTyped)
{
    auto form = openWindow<TfmStaff>(services());
    mnemonic(form.get(), "BitBtnAdd");
    box(form.get(), "CName")->setFocus();
    type(QStringLiteral("Chan"));
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), box(form.get(), "Name"));
    type(QStringLiteral("Chan Tai Man"));
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), form->findChild<QComboBox *>(QStringLiteral("Sex")));
    press(Qt::Key_Tab);
    press(Qt::Key_Tab); // the birthday
    EXPECT_EQ(focused(), box(form.get(), "ID"));
    type(QStringLiteral("A123456"));
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), box(form.get(), "PassportNo"));
    mnemonic(form.get(), "BitBtnSave");
    const QString code = QStringLiteral("A0001");
    EXPECT_EQ(b.books.stored("Staff.db", "CName", "StaffCode", code).toString(), "Chan");
    EXPECT_EQ(b.books.stored("Staff.db", "Name", "StaffCode", code).toString(), "Chan Tai Man");
    EXPECT_EQ(b.books.stored("Staff.db", "ID", "StaffCode", code).toString(), "A123456");
}

// "&Print Voucher" answers Alt+P and F10 in all three voucher windows, while a voucher is shown
// and while one is being entered, after every switch of language.
TEST_F(WindowKeys, PrintVoucherAnswersItsAltLetterAndF10)
{
    enterTransfer(*b.md, QDate(2026, 3, 2), QString::fromLatin1(PostingBooks::Rent),
                  QString::fromLatin1(PostingBooks::Cash), whole(90));
    const struct {
        const char *name;
        std::function<std::unique_ptr<TfmVoucher>(const ShellServices &)> open;
    } windows[] = {
        {"transfer", [](const ShellServices &s) { return std::unique_ptr<TfmVoucher>(openWindow<TfmTransferVoucher>(s)); }},
        {"income", [](const ShellServices &s) { return std::unique_ptr<TfmVoucher>(openWindow<TfmIncomeVoucher>(s)); }},
        {"expense", [](const ShellServices &s) { return std::unique_ptr<TfmVoucher>(openWindow<TfmExpensesVoucher>(s)); }},
    };
    for (const auto &w : windows) {
        std::unique_ptr<TfmVoucher> form = w.open(services());
        int opened = 0;
        form->openPrintDialog = [&opened](const QString &) { ++opened; };
        for (Language l : {Language::English, Language::Big5, Language::GB, Language::English}) {
            texts.setLanguage(l);
            for (const bool entering : {false, true}) {
                SCOPED_TRACE(std::string(w.name) + ' ' + languageName(l).toStdString() + (entering ? " entering" : " viewing"));
                if (entering)
                    mnemonic(form.get(), "BitBtnAdd");
                const int before = opened;
                mnemonic(form.get(), "BitBtnPrint");
                EXPECT_EQ(opened, before + 1) << "Alt letter";
                press(Qt::Key_F10);
                EXPECT_EQ(opened, before + 2) << "F10";
                if (entering)
                    mnemonic(form.get(), "BitBtnCancel"); // "AbortRecord" answered Yes
            }
        }
    }
}
