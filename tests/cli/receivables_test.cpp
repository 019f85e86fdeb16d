// Receivables and payables from the command line: invoices and payments on voucher lines of the
// control accounts, receipts and payments to vendors, in a batch as a script enters them; the
// refusals of the invoice and payment dialogs exit 1 with their keys and store nothing. The books
// are read back for the ledger's and the parties' invariants.
#include "support/clibooks.h"
#include "support/ledgerinvariants.h"
#include "support/partyinvariants.h"
#include "support/qtprinters.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

class ReceivableCommands : public CliBooks {
protected:
    void SetUp() override
    {
        const CliRun r = run({QStringLiteral("init"), QStringLiteral("--start-date"), QStringLiteral("2026-01-01"),
                              QStringLiteral("--currency"), QStringLiteral("HKD"), QStringLiteral("--default-chart")});
        ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
        books()->exec(QStringLiteral("INSERT INTO currency (CurCode, CurRate, EName) VALUES ('USD', 7.8, 'US Dollars')"));
        const CliRun parties = batch(
            R"({"op":"customer.add","code":"A0001","name":"Kowloon Traders","opening_invoices":[{"invoice":"OB-1","date":"2026-01-05","currency":"USD","rate":"7.8","amount":"100.00","paid":"0"}]}
{"op":"customer.add","code":"A0002","name":"Lantau Stores"}
{"op":"vendor.add","code":"V0001","name":"Shenzhen Parts"}
)");
        ASSERT_EQ(parties.code, 0) << parties.out.toStdString() << parties.err.toStdString();
    }
    void TearDown() override
    {
        EXPECT_TRUE(partiesAreConsistent(*books()));
        EXPECT_TRUE(ledgerIsConsistent(*books(), 12));
    }

    // The first column of every row the statement reads, joined by commas.
    QString stored(const QString &sql) const
    {
        const auto db = books();
        SqlResult q = db->exec(sql);
        QStringList values;
        while (q.next())
            values << q.value(0).toString();
        return values.join(u',');
    }
};

} // namespace

TEST_F(ReceivableCommands, InvoicesPaymentsAndReceiptsInABatch)
{
    const CliRun r = batch(
        R"({"op":"voucher.add","kind":"transfer","date":"2026-03-06","lines":[{"account":"1500","dr":"1000.00","client":"A0001","invoice":"","due":"2026-04-05"},{"account":"4000","cr":"1000.00"}]}
{"op":"voucher.add","kind":"transfer","date":"2026-03-08","lines":[{"account":"2000","cr":"500.00","vendor":"V0001","invoice":"P-77","invoice_date":"2026-03-02","due":"2026-04-01"},{"account":"5010","dr":"500.00"}]}
{"op":"voucher.add","kind":"transfer","date":"2026-03-20","lines":[{"account":"1020","dr":"400.00"},{"account":"1500","cr":"400.00","invoice":"I000001"}]}
{"op":"receipt.add","customer":"A0001","date":"2026-03-21","cheque":"889","lines":[{"invoice":"OB-1","pay":"50.00"},{"invoice":"I000001","pay":"900"}]}
{"op":"payment.add","vendor":"V0001","date":"2026-03-22","lines":[{"invoice":"P-77","pay":"200"}]}
{"op":"receipt.list"}
)");
    ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(r.json(3).value(QStringLiteral("no")).toString(), "AR00001");
    EXPECT_EQ(r.json(3).value(QStringLiteral("total")).toString(), "650.0000"); // 900 cut to the 600 still owed
    EXPECT_EQ(r.json(5).value(QStringLiteral("count")).toInt(), 1);
    EXPECT_EQ(stored(QStringLiteral("SELECT Paid FROM Arunpay WHERE InvoiceNo = 'I000001'")), "10000000");
    EXPECT_EQ(stored(QStringLiteral("SELECT ForPaid FROM Arunpay WHERE InvoiceNo = 'OB-1'")), "64103");
    EXPECT_EQ(stored(QStringLiteral("SELECT CurrentBal FROM client WHERE ClientCode = 'A0001'")), "7300000");
    EXPECT_EQ(stored(QStringLiteral("SELECT CurrentBal FROM vendor WHERE VendorCode = 'V0001'")), "3000000");
    EXPECT_EQ(stored(QStringLiteral("SELECT InvoiceDate FROM ApUnpay WHERE InvoiceNo = 'P-77'")), "2026-03-02");
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM ARJNL")), "3");

    // The auditor, recomputing everything from scratch, finds nothing to repair.
    const CliRun audit = run({QStringLiteral("--json"), QStringLiteral("audit")});
    ASSERT_EQ(audit.code, 0) << audit.err.toStdString();
    const QJsonObject repairs = audit.json(0).value(QStringLiteral("repairs")).toObject();
    for (auto it = repairs.begin(); it != repairs.end(); ++it)
        EXPECT_EQ(it.value().toInt(), 0) << it.key().toStdString();

    // The account detail names each control-account line's invoice and party.
    const CliRun detail = batch(R"({"op":"report","name":"account-detail","from_account":"2000","to_account":"2000"})");
    ASSERT_EQ(detail.code, 0) << detail.err.toStdString();
    const QJsonObject vendorLine = detail.json(0).value(QStringLiteral("rows")).toArray().at(1).toObject()
                                       .value(QStringLiteral("cells")).toObject();
    EXPECT_EQ(vendorLine.value(QStringLiteral("InvoiceNo")).toString(), "P-77");
    EXPECT_EQ(vendorLine.value(QStringLiteral("Party")).toString(), "V0001  Shenzhen Parts");

    // Deleting the receipt gives its payments back to the invoices and the customer.
    ASSERT_EQ(run({QStringLiteral("receipt"), QStringLiteral("delete"), QStringLiteral("AR00001")}).code, 0);
    EXPECT_EQ(stored(QStringLiteral("SELECT Paid FROM Arunpay WHERE InvoiceNo = 'I000001'")), "4000000");
    EXPECT_EQ(stored(QStringLiteral("SELECT CurrentBal FROM client WHERE ClientCode = 'A0001'")), "13800000");
}

TEST_F(ReceivableCommands, DialogRefusalsExitOneAndStoreNothing)
{
    ASSERT_EQ(batch(R"({"op":"voucher.add","kind":"transfer","date":"2026-03-06","lines":[{"account":"1500","dr":"100","client":"A0001"},{"account":"4000","cr":"100"}]})")
                  .code,
              0);
    const QString before = stored(QStringLiteral("SELECT InvoiceNo || ':' || Paid FROM Arunpay ORDER BY 1"));
    struct Case {
        const char *line;
        const char *key;
    };
    const Case cases[] = {
        {R"({"op":"voucher.add","kind":"transfer","lines":[{"account":"1500","dr":"10"},{"account":"4000","cr":"10"}]})",
         "InputClient"},
        {R"({"op":"voucher.add","kind":"transfer","lines":[{"account":"1500","dr":"10","client":"NOBODY"},{"account":"4000","cr":"10"}]})",
         "NoClient"},
        {R"({"op":"voucher.add","kind":"transfer","lines":[{"account":"1020","dr":"100.001"},{"account":"1500","cr":"100.001","invoice":"I000001"}]})",
         "OverPaid"},
        {R"({"op":"voucher.add","kind":"transfer","lines":[{"account":"1020","dr":"5"},{"account":"1500","cr":"5"}]})",
         "SelectInv"},
        {R"({"op":"receipt.add","customer":"A0002","lines":[{"invoice":"I000001","pay":"5"}]})", "NoInvoice"},
        {R"({"op":"receipt.add","lines":[{"invoice":"I000001","pay":"5"}]})", "InputClient"},
        {R"({"op":"receipt.add","customer":"A0001","lines":[{"invoice":"I000001","pay":"-500"}]})", "InvalidPay"},
        {R"({"op":"receipt.add","customer":"A0001","lines":[{"invoice":"I000001","pay":"0"}]})", "InvalidPay"},
        {R"({"op":"voucher.delete","kind":"transfer","no":"GV00099"})", "NoRecord"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const CliRun r = batch(c.line);
        EXPECT_EQ(r.code, 1) << r.out.toStdString();
        EXPECT_EQ(r.json(0).value(QStringLiteral("error")).toString(), QString::fromLatin1(c.key));
    }
    EXPECT_EQ(stored(QStringLiteral("SELECT InvoiceNo || ':' || Paid FROM Arunpay ORDER BY 1")), before);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM gl")), "1");
    EXPECT_EQ(stored(QStringLiteral("SELECT InvoiceNo FROM systemno")), "I000002");
}

// Two lines of one voucher paying one invoice: the balance report, read from the receivable
// journal, owes what the open items owe, and so after either line is deleted.
TEST_F(ReceivableCommands, TwoPaymentsOfOneInvoiceInOneVoucherKeepTheBalanceReportRight)
{
    const CliRun r = batch(
        R"({"op":"voucher.add","kind":"transfer","date":"2026-03-06","lines":[{"account":"1500","dr":"1000","client":"A0002"},{"account":"4000","cr":"1000"}]}
{"op":"voucher.add","kind":"transfer","date":"2026-03-10","lines":[{"account":"1020","dr":"300"},{"account":"1500","cr":"100","invoice":"I000001"},{"account":"1500","cr":"200","invoice":"I000001"}]}
{"op":"report","name":"customer-balance","from_customer":"A0002","to_customer":"A0002"}
{"op":"voucher.edit","kind":"transfer","no":"GV00002","lines":[{"item":1,"dr":"200"}],"delete_items":[2]}
{"op":"report","name":"customer-balance","from_customer":"A0002","to_customer":"A0002"}
)");
    ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    const auto balance = [&r](int op) {
        return r.json(op).value(QStringLiteral("rows")).toArray().at(0).toObject().value(QStringLiteral("cells"))
            .toObject().value(QStringLiteral("Balance")).toString();
    };
    EXPECT_EQ(balance(2), "700.0000");
    EXPECT_EQ(balance(4), "800.0000");
    EXPECT_EQ(stored(QStringLiteral("SELECT CurrentBal FROM client WHERE ClientCode = 'A0002'")), "8000000");
}
