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

namespace {

// The lines of one side of the books: its invoices, the payments of them and the lines that
// balance each (sales or rent, the bank).
struct Ledger {
    const char *name;
    bool customer;
    const char *journal, *openItems, *payments, *parties, *partyField, *invoiceSide, *paymentSide;

    VoucherLine invoiceLine(const char *total, const char *number) const
    {
        VoucherLine l = customer ? line(receivable, total) : line(payable, "0", total);
        (customer ? l.clientCode : l.vendorCode) = party();
        l.invoiceNo = QString::fromLatin1(number);
        l.invoiceDate = QDate(2026, 3, 2);
        return l;
    }
    VoucherLine salesLine(const char *total) const { return customer ? line(sales, "0", total) : line(rent, total); }
    VoucherLine paymentLine(const char *pay, const char *number) const
    {
        VoucherLine l = customer ? line(receivable, "0", pay) : line(payable, pay);
        l.invoiceNo = QString::fromLatin1(number);
        return l;
    }
    VoucherLine bankLine(const char *pay) const { return customer ? line(bank, pay) : line(bank, "0", pay); }
    QString party() const { return customer ? QStringLiteral("A0001") : QStringLiteral("V0001"); }
};

const Ledger ledgers[] = {
    {"receivable", true, "ARJNL", "Arunpay", "ARPAID", "client", "ClientCode", "TotalDr", "TotalCr"},
    {"payable", false, "ApJnl", "ApUnpay", "ApPaid", "vendor", "VendorCode", "TotalCr", "TotalDr"},
};

} // namespace

class OpenItemsOfBothSides : public OpenItemsTest {
protected:
    Money partyBalance(const Ledger &s)
    {
        return stored(QStringLiteral("SELECT CurrentBal FROM %1 WHERE %2 = '%3'").arg(QLatin1String(s.parties), QLatin1String(s.partyField), s.party()));
    }
    // What the journal says the party owes or is owed, as the balance reports and statements add it.
    Money journalBalance(const Ledger &s)
    {
        return stored(QStringLiteral("SELECT SUM(%1 - %2) FROM %3 WHERE %4 = '%5'")
                          .arg(QLatin1String(s.invoiceSide), QLatin1String(s.paymentSide), QLatin1String(s.journal),
                               QLatin1String(s.partyField), s.party()));
    }
    QString journalRow(const Ledger &s, const QString &voucher, const char *invoiceNo)
    {
        SqlResult q = b.db().exec(QStringLiteral("SELECT VoucherType, TotalDr, TotalCr FROM %1 WHERE JnlNo = '%2' AND BillNo = '%3'")
                                      .arg(QLatin1String(s.journal), voucher, QLatin1String(invoiceNo)));
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1 %2/%3").arg(q.value(0).toString(), Money::fromUnits(q.value(1).toLongLong()).toString(2),
                                                   Money::fromUnits(q.value(2).toLongLong()).toString(2));
        return rows.join(u',');
    }
    // Changes and deletes lines of a stored voucher and saves it.
    bool rework(const QString &voucher, const QList<std::pair<double, VoucherLine>> &changes, QList<double> deleted = {})
    {
        VoucherEntry entry(*b.md, VoucherKind::Transfer);
        EXPECT_EQ(entry.edit(voucher), EntryResult::Done);
        for (const auto &[item, c] : changes)
            if (entry.changeLine(item, c) != LineResult::Posted)
                return false;
        for (double item : deleted)
            if (entry.deleteLine(item) != EntryResult::Done)
                return false;
        return entry.save() == EntryResult::Done;
    }
};

TEST_F(OpenItemsOfBothSides, TwoLinesOfOneVoucherOnOneInvoiceAreSummedInItsJournalRow)
{
    for (const Ledger &s : ledgers) {
        SCOPED_TRACE(s.name);
        const QString sale = enter({s.invoiceLine("1000", "N-1"), s.salesLine("1000")});
        ASSERT_FALSE(sale.isEmpty());
        const QString pay = enter({s.bankLine("300"), s.paymentLine("100", "N-1"), s.paymentLine("200", "N-1")});
        ASSERT_FALSE(pay.isEmpty());
        EXPECT_EQ(partyBalance(s), whole(700));
        EXPECT_EQ(journalBalance(s), whole(700));
        EXPECT_EQ(journalRow(s, pay, "N-1"), s.customer ? "PM 0.00/300.00" : "PM 300.00/0.00");

        // Each line's change or delete moves only its own part of the row.
        const VoucherLine less = s.customer ? line(receivable, "0", "150") : line(payable, "150");
        ASSERT_TRUE(rework(pay, {{3, less}, {1, s.bankLine("250")}}));
        EXPECT_EQ(journalBalance(s), whole(750));
        ASSERT_TRUE(rework(pay, {{1, s.bankLine("150")}}, {2}));
        EXPECT_EQ(partyBalance(s), whole(850));
        EXPECT_EQ(journalBalance(s), whole(850));
        EXPECT_EQ(journalRow(s, pay, "N-1"), s.customer ? "PM 0.00/150.00" : "PM 150.00/0.00");

        // The invoice and a payment of it in one voucher: one row holding both.
        const QString both = enter({s.invoiceLine("500", "N-2"), s.salesLine("500"), s.paymentLine("200", "N-2"),
                                    s.bankLine("200")});
        ASSERT_FALSE(both.isEmpty());
        EXPECT_EQ(journalBalance(s), whole(850 + 300));
        EXPECT_EQ(journalRow(s, both, "N-2"), s.customer ? "In 500.00/200.00" : "In 200.00/500.00");
        ASSERT_TRUE(rework(both, {}, {3, 4}));
        EXPECT_EQ(journalRow(s, both, "N-2"), s.customer ? "In 500.00/0.00" : "In 0.00/500.00");
        EXPECT_EQ(partyBalance(s), whole(850 + 500));
        EXPECT_EQ(journalBalance(s), whole(850 + 500));

        VoucherEntry entry(*b.md, VoucherKind::Transfer);
        for (const QString &voucher : {both, pay, sale})
            ASSERT_EQ(entry.remove(voucher), EntryResult::Done);
        EXPECT_EQ(rows(QString::fromLatin1(s.journal)), 0);
    }
}

TEST_F(OpenItemsOfBothSides, AnInvoiceCannotBeChangedBelowWhatHasBeenPaid)
{
    for (const Ledger &s : ledgers) {
        SCOPED_TRACE(s.name);
        const QString sale = enter({s.invoiceLine("1000", "N-1"), s.salesLine("1000")});
        ASSERT_FALSE(enter({s.bankLine("300"), s.paymentLine("300", "N-1")}).isEmpty());
        const QString before = b.snapshot();
        const VoucherLine salesSide = s.customer ? line(sales, "0", "200") : line(rent, "200");
        const VoucherLine cut = s.customer ? line(receivable, "200") : line(payable, "0", "200");
        EXPECT_FALSE(rework(sale, {{2, salesSide}, {1, cut}}));
        EXPECT_EQ(lastMessage(), "PaidBeyondTotal");
        EXPECT_EQ(b.snapshot(), before);

        const VoucherLine toPaid = s.customer ? line(receivable, "300") : line(payable, "0", "300");
        const VoucherLine salesToPaid = s.customer ? line(sales, "0", "300") : line(rent, "300");
        ASSERT_TRUE(rework(sale, {{2, salesToPaid}, {1, toPaid}}));
        EXPECT_EQ(partyBalance(s), Money());
        EXPECT_EQ(journalBalance(s), Money());
    }
}

TEST_F(OpenItemsOfBothSides, ChangingOnlyAVouchersDateMovesItsInvoicesAndPayments)
{
    struct Case {
        const char *what;
        bool alsoALine; // the date and the remark of another line
        const char *invoiceNo, *termsInvoiceNo;
    };
    for (const Case &c : {Case{"the date alone", false, "D-1", "D-2"}, Case{"the date and a line", true, "D-3", "D-4"}}) {
        SCOPED_TRACE(c.what);
        const QString number = QString::fromLatin1(c.invoiceNo), terms = QString::fromLatin1(c.termsInvoiceNo);
        VoucherLine withTerms = invoice("A0002", "500", terms);
        withTerms.dueDate = QDate(2026, 4, 30);
        const QString sale = enter({invoice("A0001", "1000", number), withTerms, line(sales, "0", "1500")});
        const QString pay = enter({line(bank, "400"), receipt(number, "400")});
        for (const auto &[voucher, date] : {std::pair{sale, QDate(2026, 3, 20)}, std::pair{pay, QDate(2026, 3, 25)}}) {
            VoucherEntry entry(*b.md, VoucherKind::Transfer);
            ASSERT_EQ(entry.edit(voucher), EntryResult::Done);
            ASSERT_EQ(entry.setDate(date), EntryResult::Done);
            if (c.alsoALine) {
                VoucherLine remark;
                remark.remark = QStringLiteral("moved");
                ASSERT_EQ(entry.changeLine(voucher == sale ? 3 : 1, remark), LineResult::Posted);
            }
            ASSERT_EQ(entry.save(), EntryResult::Done);
        }
        // Due on its date, the invoice stays due on it; one with terms keeps its due date.
        EXPECT_EQ(rows("Arunpay WHERE InvoiceNo = '" + number +
                       "' AND InvoiceDate = '2026-03-20' AND JnlDate = '2026-03-20' AND DueDate = '2026-03-20'"),
                  1);
        EXPECT_EQ(rows("Arunpay WHERE InvoiceNo = '" + terms + "' AND InvoiceDate = '2026-03-20' AND DueDate = '2026-04-30'"), 1);
        EXPECT_EQ(rows("glitem WHERE VoucherNo = '" + sale + "' AND InvoiceDate = '2026-03-20'"), 2);
        EXPECT_EQ(rows("ARJNL WHERE JnlNo = '" + sale + "' AND JnlDate = '2026-03-20'"), 2);
        EXPECT_EQ(rows("ARPAID WHERE JnlNo = '" + pay + "' AND JnlDate = '2026-03-25'"), 1);
        EXPECT_EQ(rows("ARJNL WHERE JnlNo = '" + pay + "' AND JnlDate = '2026-03-25'"), 1);

        // A receipt's lines follow its date too.
        PaymentVoucherEntry receiptEntry(*b.md, PaymentVoucherEntry::Party::Customer);
        receiptEntry.add();
        receiptEntry.setParty(QStringLiteral("A0001"));
        ASSERT_EQ(receiptEntry.addLine({number, whole(100), {}}), LineResult::Posted);
        ASSERT_EQ(receiptEntry.save(), EntryResult::Done);
        const QString receiptNo = receiptEntry.number();
        ASSERT_EQ(receiptEntry.edit(receiptNo), EntryResult::Done);
        receiptEntry.setDate({2026, 4, 2});
        ASSERT_EQ(receiptEntry.save(), EntryResult::Done);
        EXPECT_EQ(rows("ARPAID WHERE JnlNo = '" + receiptNo + "' AND JnlDate = '2026-04-02'"), 1);
    }
}

TEST_F(OpenItemsOfBothSides, ReceiptsAndPaymentsOfNothingOrLessAreRefused)
{
    struct Case {
        const char *pay;
        const char *invoiceNo;
        const char *key;
    };
    for (const Ledger &s : ledgers) {
        SCOPED_TRACE(s.name);
        enter({s.invoiceLine("1000", "N-1"), s.salesLine("1000"), s.invoiceLine("200", "N-2"), s.salesLine("200")});
        enter({s.bankLine("200"), s.paymentLine("200", "N-2")});
        const QString before = b.snapshot();
        const auto party = s.customer ? PaymentVoucherEntry::Party::Customer : PaymentVoucherEntry::Party::Vendor;
        for (const Case &c : {Case{"-500", "N-1", "InvalidPay"}, Case{"0", "N-1", "InvalidPay"}, Case{"100", "N-2", "InvoicePaid"}}) {
            SCOPED_TRACE(c.pay);
            PaymentVoucherEntry entry(*b.md, party);
            entry.add();
            entry.setParty(s.party());
            EXPECT_EQ(entry.addLine({QString::fromLatin1(c.invoiceNo), amount(c.pay), {}}), LineResult::Refused);
            EXPECT_EQ(lastMessage(), c.key);
            EXPECT_EQ(entry.save(), EntryResult::Refused);
            EXPECT_EQ(lastMessage(), "NoItem");
            entry.cancel();
            EXPECT_EQ(b.snapshot(), before);
        }
        // Nor may a line be changed to pay nothing.
        PaymentVoucherEntry entry(*b.md, party);
        entry.add();
        entry.setParty(s.party());
        ASSERT_EQ(entry.addLine({QStringLiteral("N-1"), whole(100), {}}), LineResult::Posted);
        ASSERT_EQ(entry.save(), EntryResult::Done);
        ASSERT_EQ(entry.edit(entry.number()), EntryResult::Done);
        EXPECT_EQ(entry.changeLine(1, {{}, whole(0), {}}), LineResult::Refused);
        EXPECT_EQ(lastMessage(), "InvalidPay");
        ASSERT_EQ(entry.save(), EntryResult::Done);
        EXPECT_EQ(partyBalance(s), whole(900));
    }
}

TEST_F(OpenItemsOfBothSides, AVoucherRenumberedOnSaveTakesItsInvoicesAndPaymentsAlong)
{
    for (const Ledger &s : ledgers) {
        SCOPED_TRACE(s.name);
        const QString sale = enter({s.invoiceLine("1000", "N-1"), s.salesLine("1000")});
        VoucherEntry entry(*b.md, VoucherKind::Transfer);
        ASSERT_EQ(entry.add(), EntryResult::Done);
        ASSERT_EQ(entry.setDate({2026, 3, 10}), EntryResult::Done);
        const QString taken = entry.number();
        for (const VoucherLine &l : {s.invoiceLine("500", "N-2"), s.salesLine("500"), s.paymentLine("100", "N-1"), s.bankLine("100")})
            ASSERT_EQ(entry.addLine(l), LineResult::Posted);
        // Another workstation stores a voucher under the number meanwhile; the question is answered Yes.
        b.db().exec(QStringLiteral("INSERT INTO gl (VoucherNo, VoucherDate, Period, TotalDr, TotalCr) "
                                   "VALUES ('%1', '2026-03-10', '03', 0, 0)").arg(taken));
        ASSERT_EQ(entry.save(), EntryResult::Done);
        const QString saved = entry.number();
        ASSERT_NE(saved, taken);
        b.db().exec(QStringLiteral("DELETE FROM gl WHERE VoucherNo = '%1'").arg(taken));

        for (const char *table : {s.journal, s.payments})
            EXPECT_EQ(rows(QStringLiteral("%1 WHERE JnlNo = '%2'").arg(QLatin1String(table), taken)), 0) << table;
        EXPECT_EQ(rows(QStringLiteral("%1 WHERE JnlNo = '%2'").arg(QLatin1String(s.journal), saved)), 2);
        EXPECT_EQ(rows(QStringLiteral("%1 WHERE JnlNo = '%2' AND InvoiceNo = 'N-1'").arg(QLatin1String(s.payments), saved)), 1);
        EXPECT_EQ(rows(QStringLiteral("%1 WHERE JnlNo = '%2' AND InvoiceNo = 'N-2'").arg(QLatin1String(s.openItems), saved)), 1);
        EXPECT_EQ(journalBalance(s), whole(1400));
        EXPECT_TRUE(partiesAreConsistent(b.db()));

        for (const QString &voucher : {saved, sale})
            ASSERT_EQ(entry.remove(voucher), EntryResult::Done);
    }
}
