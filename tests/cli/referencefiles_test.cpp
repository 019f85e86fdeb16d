// The reference files from the command line: new books numbering from the counter record's first
// values, the grid files, the local currency and the company in a batch read back as another
// program sees them, and the refusals of every command with their exit codes and keys.
#include "support/clibooks.h"
#include "support/qtprinters.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

class ReferenceFilesCli : public CliBooks {
protected:
    ReferenceFilesCli() : CliBooks("2026-04-30") {}

    QJsonArray dump(const QString &table)
    {
        const CliRun r = run({QStringLiteral("--json"), QStringLiteral("dump"), table});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return r.json().value(QStringLiteral("rows")).toArray();
    }

    double rate(const QString &code)
    {
        for (const QJsonValue &row : dump(QStringLiteral("currency")))
            if (row.toObject().value(QStringLiteral("CurCode")).toString() == code)
                return row.toObject().value(QStringLiteral("CurRate")).toDouble();
        return 0;
    }

    void newBooks()
    {
        const CliRun r = run({QStringLiteral("init"), QStringLiteral("--start-date"), QStringLiteral("2026-04-01"),
                              QStringLiteral("--default-chart")});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
};

} // namespace

TEST_F(ReferenceFilesCli, NewBooksHoldTheCounterRecordWithItsFirstValues)
{
    const CliRun r = runCli({QStringLiteral("--data"), data, QStringLiteral("init")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonArray counters = dump(QStringLiteral("systemno"));
    ASSERT_EQ(counters.size(), 1);
    const QJsonObject record = counters.at(0).toObject();
    EXPECT_EQ(record.value(QStringLiteral("GLVoucherNo")).toString(), "GV00001");
    EXPECT_EQ(record.value(QStringLiteral("InvoiceNo")).toString(), "I000001");
    EXPECT_EQ(record.value(QStringLiteral("ExpenseVoucherNo")).toString(), "EV00001");
}

TEST_F(ReferenceFilesCli, ABatchSetsUpTheReferenceFilesAndTheLocalCurrency)
{
    newBooks();
    const QByteArray ops =
        R"({"op":"currency.local"}
{"op":"currency.add","code":"USD","name":"US Dollars","rate":7.8}
{"op":"currency.add","code":"RMB","name":"Renminbi","rate":"0.95"}
{"op":"currency.local","code":"RMB"}
{"op":"class.add","code":"RETAIL","name":"Shops"}
{"op":"terms.add","code":"C30","name":"30 days","days":30}
{"op":"method.add","code":"CASH","name":"Cash","account":"1010"}
{"op":"staff.add","name":"Peter Chan","sex":"M","tel":"2345 6789"}
{"op":"staff.add","cname":"陳大文"}
{"op":"company.set","field":"EName","value":"Harbour Trading Ltd"}
{"op":"company.set","field":"email","value":"info@harbour.hk"}
)";
    const CliRun r = run({QStringLiteral("batch")}, ops);
    ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(r.json(0).value(QStringLiteral("code")).toString(), "HKD");
    EXPECT_EQ(r.json(3).value(QStringLiteral("code")).toString(), "RMB");
    EXPECT_EQ(r.json(7).value(QStringLiteral("code")).toString(), "A0001");
    EXPECT_EQ(r.json(8).value(QStringLiteral("code")).toString(), "A0002");

    EXPECT_EQ(rate(QStringLiteral("RMB")), 1.0);
    EXPECT_EQ(rate(QStringLiteral("USD")), 7.8 / 0.95);
    EXPECT_EQ(rate(QStringLiteral("HKD")), 1 / 0.95);
    const QJsonObject company = dump(QStringLiteral("company")).at(0).toObject();
    EXPECT_EQ(company.value(QStringLiteral("CurCode")).toString(), "RMB");
    EXPECT_EQ(company.value(QStringLiteral("CurName")).toString(), "Renminbi");
    EXPECT_EQ(company.value(QStringLiteral("EName")).toString(), "Harbour Trading Ltd");
    EXPECT_EQ(company.value(QStringLiteral("EMail")).toString(), "info@harbour.hk");
    EXPECT_EQ(dump(QStringLiteral("pmethods")).at(0).toObject().value(QStringLiteral("AccountCode")).toString(), "1010");
    const QJsonObject peter = dump(QStringLiteral("Staff")).at(0).toObject();
    EXPECT_EQ(peter.value(QStringLiteral("Sex")).toString(), "M");
    EXPECT_EQ(peter.value(QStringLiteral("CreateDate")).toString(), "2026-04-30");
    EXPECT_EQ(peter.value(QStringLiteral("ModifiedBy")).toString(), "SUPERVISOR");

    const CliRun list = run({QStringLiteral("--json"), QStringLiteral("currency"), QStringLiteral("list")});
    EXPECT_EQ(list.json().value(QStringLiteral("count")).toInt(), 3);
}

TEST_F(ReferenceFilesCli, RefusalsExitWithTheKeyOfTheRuleAndStoreNothing)
{
    newBooks();
    ASSERT_EQ(run({QStringLiteral("batch")}, R"({"op":"currency.local"}
{"op":"currency.add","code":"USD","rate":7.8}
{"op":"currency.add","code":"RMB","rate":0.95}
{"op":"staff.add","code":"A0001","name":"Peter"}
{"op":"user.add","id":"clerk","password":"pw"}
)").code,
              0);
    const QStringList clerk{QStringLiteral("--user"), QStringLiteral("clerk"), QStringLiteral("--password"), QStringLiteral("pw")};
    struct Case {
        QStringList logon;
        QStringList args;
        int code;
        const char *key;
    };
    const QStringList no{QStringLiteral("--assume-no")};
    const Case cases[] = {
        {{}, {"currency", "add", "EUR", "--rate", "0"}, 1, "InvalidCurRate"},
        {{}, {"currency", "edit", "USD", "--rate", "-7.8"}, 1, "InvalidCurRate"},
        {{}, {"currency", "add", "USD"}, 1, "UsedBy"},
        {{}, {"currency", "local", "EUR"}, 1, "NoRecord"},
        {no, {"currency", "local", "RMB"}, 1, "Declined"},
        {{}, {"method", "add", "CHQ", "--account", "9999"}, 1, "NoAccountCode"},
        {{}, {"class", "edit", "NONE", "--name", "x"}, 1, "NoRecord"},
        {{}, {"terms", "delete", "NONE"}, 1, "NoRecord"},
        {{}, {"staff", "add", "--tel", "123"}, 1, "InputCName"},
        {{}, {"staff", "edit", "NONE", "--name", "x"}, 1, "NoRecord"},
        {no, {"staff", "add", "A0001", "--name", "Paul"}, 1, "Declined"},
        {no, {"staff", "delete", "A0001"}, 1, "Declined"},
        {{}, {"staff", "add", "--name", "Paul", "--sex", "X"}, 2, "BadUsage"},
        {{}, {"company", "set", "CurCode", "USD"}, 2, "BadUsage"},
        {clerk, {"currency", "list"}, 1, "NoRight"},
        {clerk, {"staff", "add", "--name", "Paul"}, 1, "NoRight"},
        {clerk, {"company", "set", "EName", "Mine"}, 1, "NoRight"},
    };
    const QJsonArray currencies = dump(QStringLiteral("currency"));
    const QJsonArray staff = dump(QStringLiteral("Staff"));
    const QJsonArray company = dump(QStringLiteral("company"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliRun r = runAs(c.logon.isEmpty() || c.logon == no ? supervisorLogon() + c.logon : c.logon,
                               QStringList{QStringLiteral("--json")} + c.args);
        EXPECT_EQ(r.code, c.code) << r.out.toStdString() << r.err.toStdString();
        EXPECT_EQ(r.json().value(QStringLiteral("error")).toString(), c.key);
    }
    EXPECT_EQ(dump(QStringLiteral("currency")), currencies);
    EXPECT_EQ(dump(QStringLiteral("Staff")), staff);
    EXPECT_EQ(dump(QStringLiteral("company")), company);
    EXPECT_TRUE(dump(QStringLiteral("pmethods")).isEmpty());
}
