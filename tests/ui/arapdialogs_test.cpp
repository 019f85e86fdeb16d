// The receivable and payable dialogs of the transfer voucher window offscreen, driven by keys as
// a bookkeeper drives them: a line on a control account opens its dialog as it is posted; the
// invoice numbers a dialog reserves, checks and hands back; the payments it refuses; F5 on a
// voucher only viewed. Every scenario ends with the ledger's and the parties' invariants.
#include "books/documentnumbers.h"
#include "books/masterdata.h"
#include "ledger/ui/tfmtransfervoucher.h"
#include "ledger/ui/vouchergrid.h"
#include "ledger/voucherentry.h"
#include "receivables/partyfile.h"
#include "store/ui/dbcontrols.h"
#include "support/keyboard.h"
#include "support/partybooks.h"
#include "support/qtprinters.h"
#include "support/windowkit.h"

#include <QComboBox>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace {

const QString receivable = QStringLiteral("1500");
const QString payable = QString::fromLatin1(PostingBooks::Payable);
const QString sales = QString::fromLatin1(PostingBooks::Sales);
const QString bank = QString::fromLatin1(PostingBooks::Bank);

// The dialog named `name` as it shows modally, active as a window manager makes it, given to
// `act`; a dialog `act` leaves open is closed without a question, so a failing test never hangs.
// The voucher window is active again afterwards.
void whenShown(const char *name, std::function<void(QDialog *)> act)
{
    QTimer::singleShot(0, [name, act = std::move(act)] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != QLatin1String(name)) {
            ADD_FAILURE() << name << " is not shown";
            return;
        }
        QApplication::setActiveWindow(dialog);
        act(dialog);
        if (dialog->isVisible())
            dialog->done(QDialog::Rejected);
        QApplication::setActiveWindow(dialog->parentWidget()->window());
    });
}

template <class Box = QWidget>
Box *field(QDialog *dialog, const char *name)
{
    auto *w = dialog->findChild<Box *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

class ArApDialogs : public PartyBooks {
protected:
    WindowKit kit;

    void SetUp() override
    {
        PartyBooks::SetUp();
        b.addAccount(receivable, QStringLiteral("15"));
        b.db().exec(QStringLiteral("INSERT INTO AcDef (AR, AP) VALUES ('1500', '2000')"));
        b.db().exec(QStringLiteral("INSERT INTO client (ClientCode, EName, CurrentBal) VALUES ('A0001', 'Kowloon', 0)"));
        b.db().exec(QStringLiteral("INSERT INTO vendor (VendorCode, EName, CurrentBal) VALUES ('V0001', 'Shenzhen', 0)"));
    }
    void TearDown() override
    {
        PartyBooks::TearDown();
        EXPECT_TRUE(b.consistent());
    }

    ShellServices services() { return {b.db(), b.session, b.prompter, kit.texts, kit.settings, nullptr, b.md.get()}; }

    // An opening invoice of 100 of the customer A0001 or the vendor V0001, still unpaid.
    void openingInvoice(PartyKind kind, const QString &number)
    {
        const bool customer = kind == PartyKind::Customer;
        const QString party = customer ? QStringLiteral("ClientCode") : QStringLiteral("VendorCode");
        const QString code = customer ? QStringLiteral("'A0001'") : QStringLiteral("'V0001'");
        const QString values = QStringLiteral(" (InvoiceNo, %1, CurCode, CurRate, ForeignItemTotal, ItemTotal, Paid, ForPaid, "
                                              "InvoiceDate, DueDate%2) VALUES ('%3', %4, 'HKD', 1, 1000000, 1000000, 0, 0, "
                                              "'2026-01-05', '2026-02-04'%5)")
                                   .arg(party);
        b.db().exec(QStringLiteral("INSERT INTO %1").arg(customer ? "aropen" : "ApOpen") +
                    values.arg(QString(), number, code, QString()));
        b.db().exec(QStringLiteral("INSERT INTO %1").arg(customer ? "Arunpay" : "ApUnpay") +
                    values.arg(QStringLiteral(", Type"), number, code, QStringLiteral(", 'Opening'")));
        b.db().exec(QStringLiteral("UPDATE %1 SET CurrentBal = CurrentBal + 1000000, OpeningBal = 1000000 WHERE %2 = %3")
                        .arg(customer ? "client" : "vendor", party, code));
    }

    // The transfer voucher window with a new voucher whose grid has the cursor.
    std::unique_ptr<TfmTransferVoucher> startVoucher()
    {
        auto form = openWindow<TfmTransferVoucher>(services());
        QApplication::setActiveWindow(form.get()); // as a window manager does after the last one closed
        form->openPrintDialog = [](const QString &) {};
        mnemonic(form.get(), "BitBtnAdd");
        cells({"", "", "March sales"}); // the number, the date, the memo
        EXPECT_EQ(focused(), form->grid());
        return form;
    }

    QString counter(const char *field) { return documentnumbers::counter(b.db(), QString::fromLatin1(field)); }
};

// In the invoice dialog: the first customer, then OK.
void firstCustomerThenOk(QDialog *dialog)
{
    field<QComboBox>(dialog, "ClientCode")->setFocus();
    press(Qt::Key_Down);
    mnemonic(dialog, "BitBtnOK");
}

TEST_F(ArApDialogs, TheFirstInvoiceOfNewBooksTakesI000001AndMovesTheCounterAsTheDialogShows)
{
    auto form = startVoucher();
    whenShown("fmGlArDr", [this](QDialog *dialog) {
        EXPECT_EQ(field<QLineEdit>(dialog, "InvoiceNo")->text(), "I000001");
        EXPECT_EQ(counter("InvoiceNo"), "I000002");
        EXPECT_EQ(field<QLineEdit>(dialog, "InvoiceDate")->text(), "15/03/2026"); // the voucher's date
        firstCustomerThenOk(dialog);
        EXPECT_FALSE(dialog->isVisible());
    });
    cells({receivable, "500", "", "sale"});
    cells({sales, "", "", ""});
    mnemonic(form.get(), "BitBtnSave");

    EXPECT_EQ(b.prompter.shown, QStringList{"PrintVoucher"});
    EXPECT_EQ(counter("InvoiceNo"), "I000002");
    EXPECT_EQ(b.books.stored("glitem", "ClientCode", "ItemNo", 1).toString(), "A0001");
    EXPECT_EQ(b.books.stored("glitem", "InvoiceNo", "ItemNo", 1).toString(), "I000001");
    EXPECT_EQ(b.books.stored("Arunpay", "ItemTotal", "InvoiceNo", "I000001").toLongLong(), 5000000);
    EXPECT_EQ(b.books.stored("Arunpay", "DueDate", "InvoiceNo", "I000001").toDate(), QDate(2026, 3, 15));
}

// Cancel asks first; once confirmed the number goes back to the counter and the line stays in
// the grid for correction, unposted. Posting it again offers the same number.
TEST_F(ArApDialogs, ASecondInvoiceCancelledGivesItsNumberBackAndTheLineStaysInEdit)
{
    auto form = startVoucher();
    whenShown("fmGlArDr", firstCustomerThenOk);
    cells({receivable, "500", "", ""});
    whenShown("fmGlArDr", [this](QDialog *dialog) {
        EXPECT_EQ(field<QLineEdit>(dialog, "InvoiceNo")->text(), "I000002");
        EXPECT_EQ(counter("InvoiceNo"), "I000003");
        b.prompter.answers = {false}; // "AbortRecord": No keeps the dialog
        mnemonic(dialog, "BitBtnCancel");
        EXPECT_TRUE(dialog->isVisible());
        mnemonic(dialog, "BitBtnCancel");
        EXPECT_FALSE(dialog->isVisible());
    });
    cells({receivable, "300", "", ""});

    EXPECT_EQ(b.prompter.shown, (QStringList{"AbortRecord", "AbortRecord"}));
    EXPECT_EQ(counter("InvoiceNo"), "I000002");
    Dataset &lines = form->entry().lines();
    EXPECT_EQ(lines.state(), DatasetState::Insert);
    EXPECT_EQ(lines.money(u"Dr"), whole(300));
    EXPECT_EQ(form->entry().header().money(u"TotalDr"), whole(500)); // the first line only

    whenShown("fmGlArDr", [this](QDialog *dialog) {
        EXPECT_EQ(field<QLineEdit>(dialog, "InvoiceNo")->text(), "I000002");
        EXPECT_EQ(counter("InvoiceNo"), "I000003");
        firstCustomerThenOk(dialog);
    });
    press(Qt::Key_Return);
    press(Qt::Key_Up);
    EXPECT_FALSE(lines.isBeingEntered());
    EXPECT_EQ(lines.string(u"InvoiceNo"), "I000002");
    b.prompter.answers = {true};
    mnemonic(form.get(), "BitBtnCancel"); // the voucher given up hands both numbers back
    EXPECT_EQ(counter("InvoiceNo"), "I000001");
}

// A typed number already among the open items offers the first free one, as the field is left and
// on OK alike; No keeps the dialog open on the number, Yes takes the free one.
TEST_F(ArApDialogs, ATakenInvoiceNumberOffersTheFirstFreeOne)
{
    openingInvoice(PartyKind::Customer, QStringLiteral("INV-007"));
    openingInvoice(PartyKind::Customer, QStringLiteral("INV-008"));
    const QString question = QStringLiteral("InvoiceNoINV-007ReplaceWithINV-009Continue");
    struct Case {
        const char *how;
        std::function<void(QDialog *)> leave; // leaves the number typed
    };
    const Case cases[] = {
        {"the field left", [](QDialog *) { press(Qt::Key_Return); }},
        {"OK pressed", [](QDialog *dialog) { mnemonic(dialog, "BitBtnOK"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        b.prompter.shown.clear();
        auto form = startVoucher();
        whenShown("fmGlArDr", [&](QDialog *dialog) {
            field<QComboBox>(dialog, "ClientCode")->setFocus();
            press(Qt::Key_Down);
            press(Qt::Key_Return);
            ASSERT_EQ(focused(), field(dialog, "InvoiceNo"));
            type("INV-007");
            b.prompter.answers = {false};
            c.leave(dialog);
            EXPECT_EQ(b.prompter.shown, QStringList{question});
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(focused(), field(dialog, "InvoiceNo"));
            EXPECT_EQ(b.md->taGLItem().string(u"InvoiceNo"), "INV-007");
            c.leave(dialog); // asked again on OK: Yes
            if (dialog->isVisible())
                mnemonic(dialog, "BitBtnOK");
            EXPECT_FALSE(dialog->isVisible());
        });
        cells({receivable, "70", "", ""});
        press(Qt::Key_Up);
        EXPECT_EQ(b.prompter.shown, (QStringList{question, question}));
        EXPECT_EQ(form->entry().lines().string(u"InvoiceNo"), "INV-009");
        b.prompter.answers = {true};
        form->close(); // "AbortRecord"
    }
}

// A payment may go beyond what the invoice still owes by 0.0005 (customers) or 0.005 (vendors);
// choosing the invoice brings its party, dates and amounts into the line.
TEST_F(ArApDialogs, APaymentBeyondWhatTheInvoiceOwesIsRefusedInTheDialog)
{
    openingInvoice(PartyKind::Customer, QStringLiteral("C-100"));
    openingInvoice(PartyKind::Vendor, QStringLiteral("P-100"));
    struct Case {
        const char *dialog;
        QString account;
        QStringList amounts; // the grid's debit and credit
        const char *paymentField;
        bool choose;
        const char *typed;
        QString refusal; // empty: accepted
    };
    const Case cases[] = {
        {"fmGlArCr", receivable, {"", "1"}, "Cr", true, "100.0004", {}},
        {"fmGlArCr", receivable, {"", "1"}, "Cr", true, "100.001", "OverPaid"},
        {"fmGlArCr", receivable, {"", "1"}, "Cr", false, "50", "SelectInv"},
        {"fmGlApDr", payable, {"1", ""}, "Dr", true, "100.004", {}},
        {"fmGlApDr", payable, {"1", ""}, "Dr", true, "100.006", "OverPaid"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " " + c.typed);
        b.prompter.shown.clear();
        auto form = startVoucher();
        whenShown(c.dialog, [&](QDialog *dialog) {
            if (c.choose) {
                field<QComboBox>(dialog, "InvoiceNo")->setFocus();
                press(Qt::Key_Down);
                const Dataset &l = b.md->taGLItem();
                EXPECT_EQ(l.string(c.account == receivable ? u"ClientCode" : u"VendorCode"),
                          c.account == receivable ? "A0001" : "V0001");
                EXPECT_EQ(l.money(u"ItemTotal"), whole(100));
                EXPECT_EQ(l.money(u"Paid"), Money());
                EXPECT_EQ(l.date(u"InvoiceDate"), QDate(2026, 1, 5));
                EXPECT_EQ(l.date(u"DueDate"), QDate(2026, 2, 4));
            }
            field(dialog, c.paymentField)->setFocus();
            type(QString::fromLatin1(c.typed));
            mnemonic(dialog, "BitBtnOK"); // takes what is typed
            EXPECT_EQ(dialog->isVisible(), !c.refusal.isEmpty());
            if (!c.refusal.isEmpty()) {
                EXPECT_EQ(focused(), field(dialog, c.choose ? c.paymentField : "InvoiceNo"));
            }
        });
        cells({c.account, c.amounts[0], c.amounts[1], ""});
        if (c.refusal.isEmpty())
            press(Qt::Key_Up);

        Dataset &lines = form->entry().lines();
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(b.prompter.shown.isEmpty()) << b.prompter.shown.join(u',').toStdString();
            EXPECT_FALSE(lines.isBeingEntered());
            EXPECT_EQ(lines.money(QString::fromLatin1(c.paymentField)), *Money::parse(QString::fromLatin1(c.typed)));
        } else {
            EXPECT_EQ(b.prompter.shown, QStringList{c.refusal});
            EXPECT_TRUE(lines.isBeingEntered()); // closed with Cancel: the line is not posted
        }
        b.prompter.answers = {true};
        form->close(); // "AbortRecord"
    }
}

// F5 on a line of a stored voucher only viewed shows its dialog read-only; OK and Cancel both
// just close it. The window's dialogs go with it.
TEST_F(ArApDialogs, F5OnAViewedVoucherShowsTheDialogOfTheLine)
{
    VoucherEntry entry(*b.md, VoucherKind::Transfer);
    ASSERT_EQ(entry.add(), EntryResult::Done);
    ASSERT_EQ(entry.addLine({receivable, whole(80), {}, {}, {}, QStringLiteral("A0001"), {}, {}, {}, {}}),
              LineResult::Posted);
    ASSERT_EQ(entry.addLine({sales, {}, whole(80), {}, {}, {}, {}, {}, {}, {}}), LineResult::Posted);
    ASSERT_EQ(entry.save(), EntryResult::Done);

    auto form = openWindow<TfmTransferVoucher>(services());
    ASSERT_FALSE(form->entry().isEditing());
    form->grid()->setFocus();
    form->grid()->setCurrentIndex(form->grid()->model()->index(0, 0));
    for (const char *button : {"BitBtnOK", "BitBtnCancel"}) {
        SCOPED_TRACE(button);
        whenShown("fmGlArDr", [&](QDialog *dialog) {
            auto *number = field<QLineEdit>(dialog, "InvoiceNo");
            EXPECT_EQ(number->text(), "I000001");
            EXPECT_TRUE(number->isReadOnly());
            EXPECT_FALSE(field(dialog, "ClientCode")->isEnabled());
            mnemonic(dialog, button);
            EXPECT_FALSE(dialog->isVisible());
        });
        press(Qt::Key_F5);
    }
    EXPECT_TRUE(b.prompter.shown.isEmpty()) << b.prompter.shown.join(u',').toStdString();
    EXPECT_EQ(counter("InvoiceNo"), "I000002");

    ASSERT_TRUE(b.md->lineDetailsDialog());
    form.reset();
    EXPECT_FALSE(b.md->lineDetailsDialog());
}

} // namespace
