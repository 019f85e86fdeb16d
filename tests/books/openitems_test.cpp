// Receivable and payable lines of transfer vouchers, entered through the voucher procedure that
// windows and tamrik-cli share: open items, payment lines, the receivable and payable journals and
// the parties' balances. Every scenario ends with the ledger's and the parties' invariants.
#include "books/documentnumbers.h"
#include "books/openitemrules.h"
#include "ledger/voucherentry.h"
#include "ledger/voucherresave.h"
#include "receivables/paymentvoucherentry.h"
#include "store/database.h"
#include "support/ledgerinvariants.h"
#include "support/partybooks.h"
#include "support/qtprinters.h"

#include <QSqlRecord>

namespace {

const QString receivable = QStringLiteral("1500");
const QString payable = QString::fromLatin1(PostingBooks::Payable);
const QString bank = QString::fromLatin1(PostingBooks::Bank);
const QString sales = QString::fromLatin1(PostingBooks::Sales);
const QString rent = QString::fromLatin1(PostingBooks::Rent);

VoucherLine line(const QString &account, const char *dr, const char *cr = "0")
{
    VoucherLine l;
    l.account = account;
    l.dr = amount(dr);
    l.cr = amount(cr);
    return l;
}

VoucherLine invoice(const QString &client, const char *dr, const QString &number = {})
{
    VoucherLine l = line(receivable, dr);
    l.clientCode = client;
    l.invoiceNo = number;
    return l;
}

VoucherLine receipt(const QString &number, const char *cr)
{
    VoucherLine l = line(receivable, "0", cr);
    l.invoiceNo = number;
    return l;
}

class OpenItemsTest : public PartyBooks {
protected:
    void SetUp() override
    {
        PartyBooks::SetUp();
        b.addAccount(receivable, QStringLiteral("15"));
        b.db().exec(QStringLiteral("INSERT INTO AcDef (AR, AP) VALUES ('1500', '2000')"));
        b.db().exec(QStringLiteral("INSERT INTO client (ClientCode, EName, CurrentBal) VALUES ('A0001', 'Kowloon', 0), "
                                   "('A0002', 'Lantau', 0)"));
        b.db().exec(QStringLiteral("INSERT INTO vendor (VendorCode, EName, CurrentBal) VALUES ('V0001', 'Shenzhen', 0)"));
    }
    void TearDown() override
    {
        PartyBooks::TearDown();
        EXPECT_TRUE(b.consistent());
    }

    // A voucher of these lines dated 10 March, saved; its number, or empty when refused.
    QString enter(const QList<VoucherLine> &lines)
    {
        VoucherEntry entry(*b.md, VoucherKind::Transfer);
        EXPECT_EQ(entry.add(), EntryResult::Done);
        EXPECT_EQ(entry.setDate({2026, 3, 10}), EntryResult::Done);
        for (const VoucherLine &l : lines)
            if (entry.addLine(l) != LineResult::Posted)
                return {};
        if (entry.save() != EntryResult::Done)
            return {};
        return entry.number();
    }
    // Changes lines of a stored voucher and saves it; false when a line or the save was refused.
    bool amend(const QString &voucher, const QList<std::pair<double, VoucherLine>> &changes)
    {
        VoucherEntry entry(*b.md, VoucherKind::Transfer);
        EXPECT_EQ(entry.edit(voucher), EntryResult::Done);
        for (const auto &[item, c] : changes)
            if (entry.changeLine(item, c) != LineResult::Posted)
                return false;
        return entry.save() == EntryResult::Done;
    }
    QString lastMessage() const { return b.prompter.shown.isEmpty() ? QString() : b.prompter.shown.last(); }

    Money stored(const QString &sql)
    {
        SqlResult q = b.db().exec(sql);
        return q.next() ? Money::fromUnits(q.value(0).toLongLong()) : Money();
    }
    Money balance(const QString &client) { return stored("SELECT CurrentBal FROM client WHERE ClientCode = '" + client + "'"); }
    Money paid(const QString &invoiceNo) { return stored("SELECT Paid FROM Arunpay WHERE InvoiceNo = '" + invoiceNo + "'"); }
    int rows(const QString &sql)
    {
        SqlResult q = b.db().exec("SELECT COUNT(*) FROM " + sql);
        return q.next() ? q.value(0).toInt() : -1;
    }
};

} // namespace

TEST_F(OpenItemsTest, InvoiceThenPaymentRaisesOpenItemJournalRowsAndPaymentLine)
{
    const QString sale = enter({invoice("A0001", "1000"), line(sales, "0", "1000")});
    ASSERT_FALSE(sale.isEmpty());
    // The first invoice of new books: the counter was empty.
    EXPECT_EQ(stored("SELECT ItemTotal FROM Arunpay WHERE InvoiceNo = 'I000001' AND Type = 'In' AND ClientCode = 'A0001'"),
              whole(1000));
    EXPECT_EQ(documentnumbers::counter(b.db(), QStringLiteral("InvoiceNo")), "I000002");
    ASSERT_FALSE(enter({line(bank, "400"), receipt("I000001", "400")}).isEmpty());

    EXPECT_EQ(paid("I000001"), whole(400));
    EXPECT_EQ(balance("A0001"), whole(600));
    EXPECT_EQ(rows("ARJNL WHERE VoucherType = 'In' AND TotalDr = 10000000 AND BillNo = 'I000001'"), 1);
    EXPECT_EQ(rows("ARJNL WHERE VoucherType = 'PM' AND TotalCr = 4000000 AND BillNo = 'I000001'"), 1);
    EXPECT_EQ(rows("ARPAID WHERE InvoiceNo = 'I000001' AND Pay = 4000000 AND ItemTotal = 10000000 AND Paid = 0"), 1);
}

TEST_F(OpenItemsTest, PaymentEditedAndMovedToAnotherInvoiceMovesItsPaidAmount)
{
    enter({invoice("A0001", "1000"), invoice("A0002", "600"), line(sales, "0", "1600")});
    const QString pay = enter({line(bank, "400"), receipt("I000001", "400")});
    VoucherLine bankSide, paySide;
    bankSide.dr = whole(500);
    paySide.cr = whole(500);
    ASSERT_TRUE(amend(pay, {{1, bankSide}, {2, paySide}}));
    EXPECT_EQ(paid("I000001"), whole(500));
    EXPECT_EQ(balance("A0001"), whole(500));

    VoucherLine moved;
    moved.invoiceNo = QStringLiteral("I000002");
    ASSERT_TRUE(amend(pay, {{2, moved}}));
    EXPECT_EQ(paid("I000001"), Money());
    EXPECT_EQ(paid("I000002"), whole(500));
    EXPECT_EQ(balance("A0001"), whole(1000));
    EXPECT_EQ(balance("A0002"), whole(100));
    EXPECT_EQ(rows("ARJNL WHERE JnlNo = '" + pay + "'"), 1);
    EXPECT_EQ(rows("ARPAID WHERE JnlNo = '" + pay + "' AND InvoiceNo = 'I000002'"), 1);
    EXPECT_EQ(stored("SELECT COUNT(*) * 10000 FROM glitem WHERE VoucherNo = '" + pay + "' AND ClientCode = 'A0002'"),
              whole(1));
}

TEST_F(OpenItemsTest, OverPaymentIsRefusedBeyondTheTolerances)
{
    enter({invoice("A0001", "100"), line(sales, "0", "100")});
    VoucherLine bought = line(payable, "0", "100");
    bought.vendorCode = QStringLiteral("V0001");
    bought.invoiceNo = QStringLiteral("P-77");
    bought.invoiceDate = QDate(2026, 3, 2);
    enter({bought, line(rent, "100")});
    EXPECT_EQ(stored("SELECT ItemTotal FROM ApUnpay WHERE InvoiceNo = 'P-77' AND InvoiceDate = '2026-03-02'"), whole(100));

    struct Case {
        bool customer;
        const char *pay;
        bool accepted;
    };
    for (const Case &c : {Case{true, "100.001", false}, Case{true, "100.0004", true}, Case{false, "100.006", false},
                          Case{false, "100.004", true}}) {
        VoucherLine payment = c.customer ? receipt("I000001", c.pay) : line(payable, c.pay);
        if (!c.customer)
            payment.invoiceNo = QStringLiteral("P-77");
        const QString no = c.customer ? enter({line(bank, c.pay), payment}) : enter({payment, line(bank, "0", c.pay)});
        EXPECT_EQ(!no.isEmpty(), c.accepted) << c.pay;
        if (!c.accepted) {
            EXPECT_EQ(lastMessage(), "OverPaid");
        }
    }
    EXPECT_EQ(paid("I000001"), amount("100.0004"));
    EXPECT_EQ(stored("SELECT Paid FROM ApUnpay WHERE InvoiceNo = 'P-77'"), amount("100.004"));
    EXPECT_EQ(stored("SELECT CurrentBal FROM vendor WHERE VendorCode = 'V0001'"), amount("-0.004"));
}

TEST_F(OpenItemsTest, LineMovedOffTheReceivableAccountLosesItsInvoice)
{
    const QString sale = enter({invoice("A0001", "1000"), line(sales, "0", "1000")});
    VoucherLine expense;
    expense.account = rent;
    ASSERT_TRUE(amend(sale, {{1, expense}}));
    EXPECT_EQ(rows("Arunpay"), 0);
    EXPECT_EQ(rows("ARJNL"), 0);
    EXPECT_EQ(balance("A0001"), Money());
    EXPECT_EQ(rows("glitem WHERE ClientCode IS NULL AND InvoiceNo IS NULL AND AccountCode = '8100'"), 1);
}

TEST_F(OpenItemsTest, InvoiceTurnedIntoPaymentLosesItsOpenItem)
{
    enter({invoice("A0001", "1000"), line(sales, "0", "1000")});
    const QString second = enter({invoice("A0002", "200"), line(sales, "0", "200")});
    VoucherLine asPayment, salesSide;
    asPayment.dr = Money();
    asPayment.cr = whole(150);
    asPayment.invoiceNo = QStringLiteral("I000001");
    salesSide.cr = Money();
    salesSide.dr = whole(150);
    ASSERT_TRUE(amend(second, {{1, asPayment}, {2, salesSide}}));
    EXPECT_EQ(rows("Arunpay WHERE InvoiceNo = 'I000002'"), 0);
    EXPECT_EQ(paid("I000001"), whole(150));
    EXPECT_EQ(balance("A0001"), whole(850));
    EXPECT_EQ(balance("A0002"), Money());
}

TEST_F(OpenItemsTest, PaidInvoiceCannotBeDeletedUntilItsPaymentsAre)
{
    const QString sale = enter({invoice("A0001", "1000"), line(sales, "0", "1000")});
    const QString pay = enter({line(bank, "400"), receipt("I000001", "400")});
    const QString before = b.snapshot();
    VoucherEntry entry(*b.md, VoucherKind::Transfer);
    EXPECT_EQ(entry.remove(sale), EntryResult::Refused);
    EXPECT_EQ(lastMessage(), "InvoiceHasPayments");
    VoucherLine renumbered;
    renumbered.invoiceNo = QStringLiteral("I000009");
    EXPECT_FALSE(amend(sale, {{1, renumbered}}));
    EXPECT_EQ(b.snapshot(), before);
    VoucherLine later;
    later.dueDate = QDate(2026, 5, 31);
    ASSERT_TRUE(amend(sale, {{1, later}})); // its due date may change: the payment stays
    EXPECT_EQ(paid("I000001"), whole(400));
    EXPECT_EQ(rows("Arunpay WHERE DueDate = '2026-05-31'"), 1);

    EXPECT_EQ(entry.remove(pay), EntryResult::Done);
    EXPECT_EQ(entry.remove(sale), EntryResult::Done);
    EXPECT_EQ(rows("Arunpay"), 0);
    EXPECT_EQ(rows("ARPAID"), 0);
    EXPECT_EQ(balance("A0001"), Money());

    // Invoice and payment in one voucher: deleting it takes the payment off first.
    const QString both = enter({invoice("A0001", "500"), receipt("I000002", "500")});
    ASSERT_FALSE(both.isEmpty());
    EXPECT_EQ(entry.remove(both), EntryResult::Done);
}

TEST_F(OpenItemsTest, LinesTheDialogsWouldRefuseAreRefused)
{
    struct Case {
        VoucherLine line;
        const char *key;
    };
    VoucherLine vendorInvoice = line(payable, "0", "10");
    vendorInvoice.invoiceNo = QStringLiteral("P-1");
    VoucherLine unknownVendor = vendorInvoice;
    unknownVendor.vendorCode = QStringLiteral("V9999");
    for (const Case &c : {Case{invoice({}, "10"), "InputClient"}, Case{invoice("A9999", "10"), "NoClient"},
                          Case{receipt({}, "10"), "SelectInv"}, Case{receipt("I000077", "10"), "NoInvoice"},
                          Case{vendorInvoice, "InputVendor"}, Case{unknownVendor, "NoVendor"}}) {
        EXPECT_TRUE(enter({c.line}).isEmpty()) << c.key;
        EXPECT_EQ(lastMessage(), c.key);
    }
    EXPECT_EQ(rows("Arunpay"), 0);
    EXPECT_EQ(rows("ApUnpay"), 0);
}

TEST_F(OpenItemsTest, TakenInvoiceNumberIsReplacedOnlyWhenTheUserAgrees)
{
    enter({invoice("A0001", "100", QStringLiteral("INV-007")), invoice("A0001", "100", QStringLiteral("INV-008")),
           line(sales, "0", "200")});
    b.prompter.answers = {false};
    EXPECT_TRUE(enter({invoice("A0002", "50", QStringLiteral("INV-007")), line(sales, "0", "50")}).isEmpty());
    b.prompter.answers = {true};
    EXPECT_FALSE(enter({invoice("A0002", "50", QStringLiteral("INV-007")), line(sales, "0", "50")}).isEmpty());
    EXPECT_EQ(stored("SELECT ItemTotal FROM Arunpay WHERE InvoiceNo = 'INV-009' AND ClientCode = 'A0002'"), whole(50));
}

TEST_F(OpenItemsTest, ResavingEveryVoucherLeavesOpenItemsAndBalancesAsTheyWere)
{
    enter({invoice("A0001", "1000"), invoice("A0002", "600"), line(sales, "0", "1600")});
    enter({line(bank, "700"), receipt("I000001", "400"), receipt("I000002", "300")});
    const auto openItems = [this] {
        QStringList out;
        for (const char *table : {"Arunpay", "ARPAID", "ARJNL", "client"}) {
            SqlResult q = b.db().exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(table)));
            while (q.next()) {
                QStringList row;
                for (int i = 0; i < q.record().count(); ++i)
                    if (!q.record().fieldName(i).startsWith(QLatin1String("Modified"), Qt::CaseInsensitive))
                        row << q.value(i).toString();
                out << row.join(u'|');
            }
        }
        return out;
    };
    const QStringList before = openItems();
    ASSERT_EQ(resaveAllVouchers(*b.md, VoucherKind::Transfer).outcome, ResaveResult::Outcome::Done);
    EXPECT_EQ(openItems(), before);
}

TEST_F(OpenItemsTest, PaymentOfAForeignOpeningInvoiceMovesPaidInItsCurrency)
{
    b.db().exec(QStringLiteral("INSERT INTO aropen (InvoiceNo, ClientCode, CurCode, CurRate, ForeignItemTotal, ItemTotal, "
                               "Paid, ForPaid) VALUES ('OB-1', 'A0001', 'USD', 7.8, 1000000, 7800000, 0, 0)"));
    b.db().exec(QStringLiteral("INSERT INTO Arunpay (InvoiceNo, ClientCode, CurCode, CurRate, ForeignItemTotal, ItemTotal, "
                               "Paid, ForPaid, Type) VALUES ('OB-1', 'A0001', 'USD', 7.8, 1000000, 7800000, 0, 0, 'Opening')"));
    b.db().exec(QStringLiteral("UPDATE client SET CurrentBal = 7800000, OpeningBal = 7800000 WHERE ClientCode = 'A0001'"));
    ASSERT_FALSE(enter({line(bank, "100"), receipt("OB-1", "100")}).isEmpty());
    EXPECT_EQ(paid("OB-1"), whole(100));
    EXPECT_EQ(stored("SELECT ForPaid FROM Arunpay WHERE InvoiceNo = 'OB-1'"), amount("12.8205"));
    // The payment line is in the invoice's currency, so the payment lines add up to the open item.
    EXPECT_EQ(stored("SELECT ForPay FROM ARPAID WHERE InvoiceNo = 'OB-1' AND CurCode = 'USD'"), amount("12.8205"));
    EXPECT_EQ(balance("A0001"), whole(680));
}

TEST_F(OpenItemsTest, VoucherGivenUpHandsItsInvoiceNumbersBack)
{
    EXPECT_TRUE(enter({invoice("A0001", "100"), invoice("A0002", "50"), line(sales, "0", "10")}).isEmpty());
    EXPECT_EQ(lastMessage(), "NotBal");
    EXPECT_EQ(documentnumbers::counter(b.db(), QStringLiteral("InvoiceNo")), "I000001");
    ASSERT_FALSE(enter({invoice("A0002", "50"), line(sales, "0", "50")}).isEmpty());
    EXPECT_EQ(rows("Arunpay WHERE InvoiceNo = 'I000001' AND ClientCode = 'A0002'"), 1);
}

namespace {

PaymentLine paying(const char *invoiceNo, const char *pay)
{
    return {QString::fromLatin1(invoiceNo), amount(pay), {}};
}

} // namespace

TEST_F(OpenItemsTest, ReceiptIsCutToWhatTheInvoiceOwesAndMovesTheBalanceByItsTotal)
{
    enter({invoice("A0001", "1000"), invoice("A0001", "300"), line(sales, "0", "1300")});
    enter({line(bank, "500"), receipt("I000001", "500")});

    PaymentVoucherEntry entry(*b.md, PaymentVoucherEntry::Party::Customer);
    entry.add();
    entry.setParty(QStringLiteral("A0001"));
    EXPECT_EQ(entry.number(), "AR00001");
    ASSERT_EQ(entry.addLine(paying("I000001", "600")), LineResult::Posted);
    ASSERT_EQ(entry.addLine(paying("I000002", "100")), LineResult::Posted);
    EXPECT_EQ(entry.addLine({}), LineResult::Dropped);
    ASSERT_EQ(entry.save(), EntryResult::Done);
    EXPECT_EQ(stored("SELECT Pay FROM ARPAID WHERE JnlNo = 'AR00001' AND ItemNo = 1"), whole(500));
    EXPECT_EQ(stored("SELECT TotalCr FROM ARJNL WHERE JnlNo = 'AR00001' AND BillNo = 'AR00001' AND VoucherType = 'PM'"),
              whole(600));
    EXPECT_EQ(paid("I000001"), whole(1000));
    EXPECT_EQ(balance("A0001"), whole(200));

    // Edited: the second line pays 300 now, the first is deleted.
    ASSERT_EQ(entry.edit(QStringLiteral("AR00001")), EntryResult::Done);
    ASSERT_EQ(entry.changeLine(2, paying("I000002", "300")), LineResult::Posted);
    ASSERT_EQ(entry.deleteLine(1), EntryResult::Done);
    ASSERT_EQ(entry.save(), EntryResult::Done);
    EXPECT_EQ(paid("I000001"), whole(500));
    EXPECT_EQ(paid("I000002"), whole(300));
    EXPECT_EQ(balance("A0001"), whole(500));

    ASSERT_EQ(entry.remove(QStringLiteral("AR00001")), EntryResult::Done);
    EXPECT_EQ(paid("I000002"), Money());
    EXPECT_EQ(balance("A0001"), whole(800));
    EXPECT_EQ(rows("ARPAID WHERE JnlNo = 'AR00001'"), 0);
}

TEST_F(OpenItemsTest, PaymentVoucherPaysOnlyItsOwnPartysInvoices)
{
    enter({invoice("A0002", "100"), line(sales, "0", "100")});
    VoucherLine bought = line(payable, "0", "250");
    bought.vendorCode = QStringLiteral("V0001");
    bought.invoiceNo = QStringLiteral("I000001");
    enter({bought, line(rent, "250")});

    PaymentVoucherEntry receipt(*b.md, PaymentVoucherEntry::Party::Customer);
    receipt.add();
    receipt.setParty(QStringLiteral("A0001"));
    EXPECT_EQ(receipt.addLine(paying("I000001", "10")), LineResult::Refused);
    EXPECT_EQ(lastMessage(), "NoInvoice");
    EXPECT_EQ(receipt.save(), EntryResult::Refused);
    EXPECT_EQ(lastMessage(), "NoItem");
    receipt.cancel();
    EXPECT_EQ(documentnumbers::counter(b.db(), QStringLiteral("ARVoucherNo")), "AR00001");

    PaymentVoucherEntry payment(*b.md, PaymentVoucherEntry::Party::Vendor);
    payment.add();
    payment.setParty(QStringLiteral("V0001"));
    ASSERT_EQ(payment.addLine(paying("I000001", "100")), LineResult::Posted); // the vendor's own I000001
    ASSERT_EQ(payment.save(), EntryResult::Done);
    EXPECT_EQ(stored("SELECT TotalDr FROM ApJnl WHERE JnlNo = 'AP00001'"), whole(100));
    EXPECT_EQ(stored("SELECT Paid FROM ApUnpay WHERE InvoiceNo = 'I000001'"), whole(100));
    EXPECT_EQ(stored("SELECT CurrentBal FROM vendor WHERE VendorCode = 'V0001'"), whole(150));
    EXPECT_EQ(paid("I000001"), Money()); // the customer's invoice of the same number is untouched
}
