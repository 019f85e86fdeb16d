// The customer and vendor windows offscreen, driven by keys as a bookkeeper enters a new party:
// Enter down the fields from page to page, Insert on the opening balance for the opening
// invoices, Enter across their columns, then Save; Cancel leaving nothing stored; the states of
// the commands; and the vendor window's own fields.
#include "receivables/partyentry.h"
#include "receivables/ui/tfmparty.h"
#include "receivables/ui/tfmpartyopening.h"
#include "support/keyboard.h"
#include "support/partybooks.h"
#include "support/qtprinters.h"
#include "support/windowkit.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

namespace {

struct PartyWindows : PartyBooks, WindowKit {
    ShellServices services() { return {b.db(), b.session, b.prompter, texts, settings, nullptr, b.md.get()}; }

    template <class Form>
    std::unique_ptr<Form> open()
    {
        return openWindow<Form>(services());
    }

    // A stored field, as text; empty when the row is missing.
    QString stored(const char *table, const char *field, const char *keyField, const char *key)
    {
        SqlResult q = b.db().exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                      .arg(QLatin1String(field), QLatin1String(table), QLatin1String(keyField)),
                                  {QString::fromLatin1(key)});
        return q.next() ? q.value(0).toString() : QString();
    }
    Money storedMoney(const char *table, const char *field, const char *keyField, const char *key)
    {
        return Money::fromUnits(stored(table, field, keyField, key).toLongLong());
    }
    int rows(const char *table)
    {
        SqlResult q = b.db().exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
        return q.next() ? q.value(0).toInt() : -1;
    }

    // Enter from field to field until the one named has the focus; false when it never does.
    static bool enterDownTo(const char *field)
    {
        for (int i = 0; i < 40 && focused()->objectName() != QLatin1String(field); ++i)
            press(Qt::Key_Return);
        return focused()->objectName() == QLatin1String(field);
    }

    // Insert on the opening balance opens the opening invoices; each invoice is typed column by
    // column with Enter (empty texts keep what the row proposes), then Exit closes the window.
    void enterOpeningInvoices(QWidget *form, const QList<QStringList> &invoices)
    {
        ASSERT_TRUE(enterDownTo("OpeningBal"));
        QTimer::singleShot(0, [&] {
            auto *openings = qobject_cast<TfmPartyOpening *>(QApplication::activeModalWidget());
            ASSERT_NE(openings, nullptr);
            QApplication::setActiveWindow(openings); // as a window manager does
            for (const QStringList &cells : invoices) {
                for (const QString &cell : cells) {
                    type(cell);
                    press(Qt::Key_Return);
                }
            }
            mnemonic(openings, "BitBtnExit");
        });
        press(Qt::Key_Insert);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        QApplication::setActiveWindow(form); // back, as a window manager does
    }
};

} // namespace

TEST_F(PartyWindows, ACustomerAddedByKeyboardWithAUsdOpeningInvoiceIsSavedWithItsBalances)
{
    auto form = open<TfmClient>();
    EXPECT_EQ(form->windowTitle(), "Customer File");
    EXPECT_EQ(enabledCommands(form.get()), "First Add Edit Delete Exit Search");

    mnemonic(form.get(), "BitBtnAdd");
    EXPECT_EQ(enabledCommands(form.get()), "Cancel Save Search");
    auto *code = qobject_cast<QLineEdit *>(child(form.get(), "ClientCode"));
    EXPECT_EQ(focused(), code);
    EXPECT_EQ(code->text(), "A0001"); // the first code of an empty file
    press(Qt::Key_Return);
    type(QStringLiteral("Acme Trading"));
    ASSERT_TRUE(enterDownTo("CreditLtd")); // from the contact page onto the financial page
    EXPECT_EQ(form->findChild<QTabWidget *>()->currentIndex(), 1);
    type(QStringLiteral("5000"));

    // Invoice No, Date, Due Date (the invoice date), Cur. (sets the rate), Rate, Total, Paid.
    enterOpeningInvoices(form.get(), {{QStringLiteral("INV-1"), QStringLiteral("01/03/2026"), QString(),
                                       QStringLiteral("USD"), QString(), QStringLiteral("100"), QStringLiteral("30")}});
    EXPECT_EQ(qobject_cast<QLineEdit *>(child(form.get(), "OpeningBal"))->text(), "546.00");
    EXPECT_EQ(rows("aropen"), 0); // held back until the customer is saved

    mnemonic(form.get(), "BitBtnSave");
    EXPECT_EQ(enabledCommands(form.get()), "First Add Edit Delete Exit Search");
    EXPECT_EQ(stored("client", "EName", "ClientCode", "A0001"), "Acme Trading");
    EXPECT_EQ(storedMoney("client", "CreditLtd", "ClientCode", "A0001"), whole(5000));
    EXPECT_EQ(storedMoney("client", "OpeningBal", "ClientCode", "A0001"), whole(546));
    EXPECT_EQ(storedMoney("client", "CurrentBal", "ClientCode", "A0001"), whole(546));
    EXPECT_EQ(stored("aropen", "CurCode", "InvoiceNo", "INV-1"), "USD");
    EXPECT_EQ(stored("aropen", "DueDate", "InvoiceNo", "INV-1"), "2026-03-01");
    EXPECT_EQ(storedMoney("aropen", "ItemTotal", "InvoiceNo", "INV-1"), whole(780));
    EXPECT_EQ(storedMoney("aropen", "Paid", "InvoiceNo", "INV-1"), whole(234));
    EXPECT_EQ(stored("Arunpay", "Type", "InvoiceNo", "INV-1"), "Opening");

    // The outstanding invoice, in its own currency.
    const QAbstractItemModel *items = qobject_cast<QTableView *>(child(form.get(), "wwDBGrid1"))->model();
    ASSERT_EQ(items->rowCount(), 1);
    EXPECT_EQ(items->index(0, 0).data().toString(), "INV-1");
    EXPECT_EQ(items->index(0, 2).data().toString(), "USD");
    EXPECT_EQ(items->index(0, 3).data().toString(), "70.00");
}

TEST_F(PartyWindows, CancelAfterOpeningInvoicesLeavesNothingStored)
{
    auto form = open<TfmClient>();
    mnemonic(form.get(), "BitBtnAdd");
    press(Qt::Key_Return);
    type(QStringLiteral("Gone Ltd"));
    enterOpeningInvoices(form.get(), {{QStringLiteral("OLD-7"), QString(), QString(), QString(), QString(),
                                       QStringLiteral("250")}});
    EXPECT_EQ(qobject_cast<QLineEdit *>(child(form.get(), "CurrentBal"))->text(), "250.00");

    b.prompter.answers = {false}; // "AbortRecord": No keeps the customer being added
    mnemonic(form.get(), "BitBtnCancel");
    EXPECT_EQ(enabledCommands(form.get()), "Cancel Save Search");
    b.prompter.answers = {true};
    form->close(); // closing while adding runs Cancel
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(b.prompter.shown, QStringList({"AbortRecord", "AbortRecord"}));
    EXPECT_EQ(rows("client"), 0);
    EXPECT_EQ(rows("aropen"), 0);
    EXPECT_EQ(rows("Arunpay"), 0);
}

TEST_F(PartyWindows, AVendorHasNoSalesmanShipToOrDiscountAndSavesItsOpeningInvoice)
{
    auto form = open<TfmVendor>();
    EXPECT_EQ(form->windowTitle(), "Vendor File");
    for (const char *customerOnly : {"Salesman", "ShipTo", "DiscountRate"})
        EXPECT_EQ(child(form.get(), customerOnly), nullptr) << customerOnly;

    mnemonic(form.get(), "BitBtnAdd");
    EXPECT_EQ(focused()->objectName(), "VendorCode");
    type(QStringLiteral("V100"));
    press(Qt::Key_Return);
    type(QStringLiteral("Paper Mill"));
    enterOpeningInvoices(form.get(), {{QStringLiteral("P-200"), QString(), QString(), QString(), QString(),
                                       QStringLiteral("200")}});
    mnemonic(form.get(), "BitBtnSave");
    EXPECT_EQ(storedMoney("vendor", "OpeningBal", "VendorCode", "V100"), whole(200));
    EXPECT_EQ(storedMoney("vendor", "CurrentBal", "VendorCode", "V100"), whole(200));
    EXPECT_EQ(stored("ApOpen", "CurCode", "InvoiceNo", "P-200"), "HKD");
    EXPECT_EQ(stored("ApOpen", "InvoiceDate", "InvoiceNo", "P-200"), "2026-03-15"); // an empty date is today
    EXPECT_EQ(stored("ApUnpay", "VendorCode", "InvoiceNo", "P-200"), "V100");

    // The opening balance opens nothing outside Add and Edit.
    bool opened = false;
    QTimer::singleShot(0, [&opened] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            opened = true;
            w->close();
        }
    });
    child(form.get(), "OpeningBal")->setFocus();
    press(Qt::Key_Insert);
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
}
