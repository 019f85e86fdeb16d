// Customers and vendors from the command line: add with opening invoices, edit, delete, list and
// show, alone and in a batch; refusals exit 1 with the window's key and store nothing; a question
// answered No. The books are read back for the receivable and payable invariants.
#include "support/clibooks.h"
#include "support/partyinvariants.h"
#include "support/qtprinters.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

class PartyCommands : public CliBooks {
protected:
    void SetUp() override
    {
        const CliRun r = run({QStringLiteral("init"), QStringLiteral("--start-date"), QStringLiteral("2026-01-01"),
                              QStringLiteral("--currency"), QStringLiteral("HKD")});
        ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
        books()->exec(QStringLiteral("INSERT INTO currency (CurCode, CurRate, EName) VALUES ('USD', 7.8, 'US Dollars')"));
    }
    void TearDown() override { EXPECT_TRUE(partiesAreConsistent(*books())); }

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

TEST_F(PartyCommands, AddWithOpeningInvoicesInABatch)
{
    const CliRun r = batch(
        R"({"op":"customer.add","code":"A0001","name":"Kowloon Traders","terms":"30","opening_invoices":[{"invoice":"OB-1","date":"2026-03-01","due":"2026-03-31","currency":"USD","rate":"7.8","amount":"100.00","paid":"30"}]}
{"op":"customer.add","name":"Second"}
{"op":"vendor.add","name":"Shenzhen Parts","opening_invoices":[{"invoice":"P-1","amount":200}]}
)");
    ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(r.json(0).value(QStringLiteral("customer")).toObject().value(QStringLiteral("CurrentBal")).toString(),
              "546.0000");
    EXPECT_EQ(r.json(0).value(QStringLiteral("outstanding")).toArray().at(0).toObject().value(QStringLiteral("balance")),
              "70.0000");
    EXPECT_EQ(r.json(1).value(QStringLiteral("code")).toString(), "A0002");
    EXPECT_EQ(r.json(2).value(QStringLiteral("code")).toString(), "A0001");
    EXPECT_EQ(stored(QStringLiteral("SELECT ItemTotal FROM ApUnpay WHERE InvoiceNo = 'P-1'")), "2000000");
    EXPECT_EQ(stored(QStringLiteral("SELECT InvoiceDate FROM ApOpen WHERE InvoiceNo = 'P-1'")), "2026-03-15");
    EXPECT_EQ(stored(QStringLiteral("SELECT PaymentTerm FROM client WHERE ClientCode = 'A0001'")), "30");
}

// What the window refuses the command refuses, with the same key, storing nothing of the party.
TEST_F(PartyCommands, RefusalsExitOneWithTheKeyAndStoreNothing)
{
    ASSERT_EQ(batch(R"({"op":"customer.add","name":"First","opening_invoices":[{"invoice":"OB-1","amount":"5"}]})").code, 0);
    struct Case {
        QStringList args;
        const char *key;
    };
    const Case cases[] = {
        {{"customer", "add", "--name", "Dup", "--opening-invoices", R"([{"invoice":"OB-1","amount":"1"}])"}, "UsedBy"},
        {{"customer", "add", "--tel", "123"}, "InputName"},
        {{"customer", "edit", "NOBODY", "--name", "X"}, "NoRecord"},
        {{"customer", "delete", "A0001"}, "HaveBal"},
        {{"vendor", "show", "A0001"}, "NoRecord"},
        {{"customer", "add", "--name", "R", "--opening-invoices", R"([{"invoice":"OB-2","currency":"USD","rate":"-7.8","amount":"1"}])"},
         "InvalidCurRate"},
        {{"customer", "add", "--name", "R", "--opening-invoices", R"([{"invoice":"OB-2","currency":"USD","rate":"0","amount":"1"}])"},
         "InvalidCurRate"},
        {{"customer", "add", "--name", "R", "--opening-invoices", R"([{"invoice":"OB-2","currency":"XYZ","amount":"1"}])"},
         "NoCurrency"},
        {{"vendor", "add", "--name", "R", "--opening-invoices", R"([{"invoice":"OB-2","amount":"100","paid":"150"}])"},
         "PaidBeyondTotal"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliRun r = run(c.args);
        EXPECT_EQ(r.code, 1) << r.out.toStdString();
        EXPECT_TRUE(r.err.startsWith(QString::fromLatin1(c.key) + u':')) << r.err.toStdString();
    }
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM client")), "1");
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM Arunpay")), "1");
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM vendor")), "0");
}

TEST_F(PartyCommands, EditChangesAddsAndDeletesOpeningInvoices)
{
    ASSERT_EQ(batch(R"({"op":"customer.add","name":"Party","opening_invoices":[{"invoice":"OB-1","amount":"500"},{"invoice":"OB-2","amount":"50"}]})")
                  .code,
              0);
    const CliRun r = run({"customer", "edit", "A0001", "--contact", "Mr Chan", "--opening-invoices",
                          R"([{"invoice":"OB-1","amount":"800"},{"invoice":"OB-3","amount":"10"}])", "--delete-invoices",
                          "OB-2"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(stored(QStringLiteral("SELECT CurrentBal FROM client")), "8100000");
    EXPECT_EQ(stored(QStringLiteral("SELECT Contact1 FROM client")), "Mr Chan");
    EXPECT_EQ(stored(QStringLiteral("SELECT InvoiceNo FROM Arunpay ORDER BY 1")),
              "OB-1,OB-3");
}

TEST_F(PartyCommands, ATakenCodeIsNamedAndTheNextFreeOneStored)
{
    ASSERT_EQ(run({"vendor", "add", "V0001", "--name", "One"}).code, 0);
    const CliRun r = run({"--json", "vendor", "add", "V0001", "--name", "Two"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.json().value(QStringLiteral("code")).toString(), "V0002");
    EXPECT_EQ(r.json().value(QStringLiteral("messages")).toArray().at(0).toObject().value(QStringLiteral("key")), "UsedBy");
}

TEST_F(PartyCommands, DeleteAnsweredNoKeepsTheParty)
{
    ASSERT_EQ(run({"customer", "add", "--name", "Gone"}).code, 0);
    EXPECT_EQ(run({"--assume-no", "customer", "delete", "A0001"}).code, 1);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM client")), "1");
    EXPECT_EQ(run({"customer", "delete", "A0001"}).code, 0);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM client")), "0");
    const CliRun list = run({"--json", "customer", "list"});
    EXPECT_EQ(list.json().value(QStringLiteral("count")).toInt(), 0);
}

} // namespace
