// Setting up the ledger from the command line: new books with the default chart, company and
// currency; accounts added, changed and deleted with their opening balances, alone and in a
// batch; a taken code, a balance that keeps an account, the control accounts, periods and
// counters; each read back as another program would see it.
#include "support/clibooks.h"
#include "support/qtprinters.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

class LedgerSetup : public CliBooks {
protected:
    LedgerSetup() : CliBooks("2026-04-30") {}

    // The rows of a table as JSON objects.
    QJsonArray dump(const QStringList &args)
    {
        const CliRun r = run(QStringList{QStringLiteral("--json"), QStringLiteral("dump")} + args);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return r.json().value(QStringLiteral("rows")).toArray();
    }

    void newBooks()
    {
        const CliRun r = run({QStringLiteral("init"), QStringLiteral("--start-date"), QStringLiteral("2026-04-01")});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
};

QStringList keys(const QJsonArray &messages)
{
    QStringList out;
    for (const QJsonValue &m : messages)
        out << m.toObject().value(QStringLiteral("key")).toString();
    return out;
}

} // namespace

TEST_F(LedgerSetup, InitMakesACompanyWithItsCurrencyAndTheDefaultChart)
{
    const CliRun r = run({QStringLiteral("--json"), QStringLiteral("init"), QStringLiteral("--start-date"),
                          QStringLiteral("2026-04-01"), QStringLiteral("--company"), QStringLiteral("Harbour Trading Ltd"),
                          QStringLiteral("--currency"), QStringLiteral("HKD"), QStringLiteral("--default-chart")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.json().value(QStringLiteral("default_chart")).toInt(), 93);
    EXPECT_EQ(r.json().value(QStringLiteral("version")).toString(), "2.91");

    const QJsonObject company = dump({QStringLiteral("company")}).at(0).toObject();
    EXPECT_EQ(company.value(QStringLiteral("EName")).toString(), "Harbour Trading Ltd");
    EXPECT_EQ(company.value(QStringLiteral("CurCode")).toString(), "HKD");
    EXPECT_EQ(company.value(QStringLiteral("Ver")).toString(), "2.91");
    const QJsonObject currency = dump({QStringLiteral("currency")}).at(0).toObject();
    EXPECT_EQ(currency.value(QStringLiteral("CurCode")).toString(), "HKD");
    EXPECT_EQ(currency.value(QStringLiteral("CurRate")).toDouble(), 1.0);
    EXPECT_EQ(dump({QStringLiteral("ACBal"), QStringLiteral("--where"), QStringLiteral("AccountCode=1500")}).size(), 13);

    const CliRun controls = run({QStringLiteral("--json"), QStringLiteral("control"), QStringLiteral("show")});
    ASSERT_EQ(controls.code, 0) << controls.err.toStdString();
    const QJsonArray rows = controls.json().value(QStringLiteral("controls")).toArray();
    ASSERT_EQ(rows.size(), 20);
    EXPECT_EQ(rows.at(6).toObject().value(QStringLiteral("field")).toString(), "AR");
    EXPECT_EQ(rows.at(6).toObject().value(QStringLiteral("code")).toString(), "1500");

    // A chart with accounts is not seeded again; without a user nothing is seeded at all.
    const CliRun again = run({QStringLiteral("--json"), QStringLiteral("init"), QStringLiteral("--default-chart")});
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_EQ(again.json().value(QStringLiteral("default_chart")).toInt(), 0);
    const CliRun anonymous = runCli({QStringLiteral("--data"), data, QStringLiteral("init"), QStringLiteral("--default-chart")});
    EXPECT_EQ(anonymous.code, 2);
    EXPECT_TRUE(anonymous.err.startsWith(QLatin1String("NoLogon: "))) << anonymous.err.toStdString();
}

TEST_F(LedgerSetup, AccountsRoundTripWithTheirOpeningBalances)
{
    newBooks();
    const QByteArray ops =
        R"({"op":"account.add","code":"1000","name":"Cash at bank","type":"15","bank":true,"opening":"100.00"}
{"op":"account.add","code":"1000","name":"Petty cash","type":"15","opening":25}
{"op":"account.add","name":"Share capital","type":"40","opening":"-125.00"}
{"op":"account.edit","code":"1000","opening":"150.00","remark":"HSBC"}
{"op":"account.add","code":"2000","name":"Creditors","type":"99"}
{"op":"account.delete","code":"1000"}
)";
    const CliRun r = run({QStringLiteral("batch")}, ops);
    ASSERT_EQ(r.outLines().size(), 6) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(r.code, 2); // the worst: a bad account type

    EXPECT_EQ(r.json(0).value(QStringLiteral("code")).toString(), "1000");
    // The taken code is offered the next free one, and the question is reported.
    EXPECT_EQ(r.json(1).value(QStringLiteral("code")).toString(), "1001");
    EXPECT_EQ(keys(r.json(1).value(QStringLiteral("messages")).toArray()), QStringList{QStringLiteral("UsedByReplace")});
    EXPECT_EQ(r.json(2).value(QStringLiteral("code")).toString(), "1002"); // after the last code
    EXPECT_TRUE(r.json(3).value(QStringLiteral("ok")).toBool());
    EXPECT_EQ(r.json(4).value(QStringLiteral("error")).toString(), "BadValue");
    EXPECT_EQ(r.json(5).value(QStringLiteral("error")).toString(), "HaveBal");

    const QJsonObject cash = dump({QStringLiteral("acchart"), QStringLiteral("--where"), QStringLiteral("AccountCode=1000")})
                                 .at(0)
                                 .toObject();
    EXPECT_EQ(cash.value(QStringLiteral("Opening")).toString(), "150.0000");
    EXPECT_EQ(cash.value(QStringLiteral("CurrentBal")).toString(), "150.0000");
    EXPECT_EQ(cash.value(QStringLiteral("Remark")).toString(), "HSBC");
    EXPECT_TRUE(cash.value(QStringLiteral("Bank")).toBool());
    for (const QJsonValue &row : dump({QStringLiteral("ACBal"), QStringLiteral("--where"), QStringLiteral("AccountCode=1000")}))
        EXPECT_EQ(row.toObject().value(QStringLiteral("YTDBal")).toString(), "150.0000");
    EXPECT_TRUE(dump({QStringLiteral("acchart"), QStringLiteral("--where"), QStringLiteral("AccountCode=2000")}).isEmpty());

    // Once the balance is gone, so may the account be, with its balance rows.
    ASSERT_EQ(run({QStringLiteral("account"), QStringLiteral("edit"), QStringLiteral("1000"), QStringLiteral("--opening"),
                   QStringLiteral("0")})
                  .code,
              0);
    const CliRun deleted = run({QStringLiteral("account"), QStringLiteral("delete"), QStringLiteral("1000")});
    EXPECT_EQ(deleted.code, 0) << deleted.err.toStdString();
    EXPECT_TRUE(dump({QStringLiteral("ACBal"), QStringLiteral("--where"), QStringLiteral("AccountCode=1000")}).isEmpty());

    const CliRun list = run({QStringLiteral("--json"), QStringLiteral("account"), QStringLiteral("list")});
    EXPECT_EQ(list.json().value(QStringLiteral("count")).toInt(), 2);
}

TEST_F(LedgerSetup, RefusalsGiveTheRulesKeys)
{
    newBooks();
    ASSERT_EQ(run({QStringLiteral("account"), QStringLiteral("add"), QStringLiteral("1000"), QStringLiteral("--name"),
                   QStringLiteral("Cash")})
                  .code,
              0);
    struct Case {
        const char *name;
        QStringList args;
        int code;
        const char *key;
    };
    const Case cases[] = {
        {"a taken code answered No",
         {QStringLiteral("--assume-no"), QStringLiteral("account"), QStringLiteral("add"), QStringLiteral("1000"),
          QStringLiteral("--name"), QStringLiteral("Again")},
         1, "Declined"},
        {"no name", {QStringLiteral("account"), QStringLiteral("add"), QStringLiteral("1100")}, 1, "InputName"},
        {"no such account", {QStringLiteral("account"), QStringLiteral("delete"), QStringLiteral("7777")}, 1, "NoRecord"},
        {"delete answered No",
         {QStringLiteral("--assume-no"), QStringLiteral("account"), QStringLiteral("delete"), QStringLiteral("1000")},
         1, "Declined"},
        {"control account not in the chart",
         {QStringLiteral("control"), QStringLiteral("set"), QStringLiteral("AR"), QStringLiteral("1500")}, 2, "BadValue"},
        {"not a control account",
         {QStringLiteral("control"), QStringLiteral("set"), QStringLiteral("CashPay"), QStringLiteral("1000")}, 2, "BadValue"},
        {"no such period", {QStringLiteral("period"), QStringLiteral("lock"), QStringLiteral("13")}, 1, "NoRecord"},
        {"not a counter", {QStringLiteral("counter"), QStringLiteral("set"), QStringLiteral("Nothing"), QStringLiteral("1")}, 2,
         "BadValue"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun r = run(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_TRUE(r.err.startsWith(QString::fromLatin1(c.key) + QStringLiteral(": "))) << r.err.toStdString();
    }
    EXPECT_EQ(dump({QStringLiteral("acchart")}).size(), 1);
}

TEST_F(LedgerSetup, ControlAccountsPeriodsAndCountersAreSetAndShown)
{
    newBooks();
    const QByteArray ops = R"({"op":"account.add","code":"1500","name":"Trade debtors","type":"15"}
{"op":"control.set","field":"ar","code":"1500"}
{"op":"period.lock","period":"3"}
{"op":"counter.set","field":"glvoucherno","value":"GV01000"}
{"op":"period.list"}
{"op":"counter.show","field":"GLVoucherNo"}
{"op":"control.show"}
)";
    const CliRun r = run({QStringLiteral("batch")}, ops);
    ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(r.json(1).value(QStringLiteral("field")).toString(), "AR");
    EXPECT_EQ(r.json(2).value(QStringLiteral("period")).toString(), "03");
    const QJsonArray periods = r.json(4).value(QStringLiteral("periods")).toArray();
    ASSERT_EQ(periods.size(), 12);
    EXPECT_FALSE(periods.at(2).toObject().value(QStringLiteral("active")).toBool());
    EXPECT_TRUE(periods.at(3).toObject().value(QStringLiteral("active")).toBool());
    EXPECT_EQ(r.json(5).value(QStringLiteral("counters")).toObject().value(QStringLiteral("GLVoucherNo")).toString(), "GV01000");
    const QJsonObject ar = r.json(6).value(QStringLiteral("controls")).toArray().at(6).toObject();
    EXPECT_EQ(ar.value(QStringLiteral("code")).toString(), "1500");
    EXPECT_EQ(ar.value(QStringLiteral("name")).toString(), "Trade debtors");

    EXPECT_EQ(run({QStringLiteral("period"), QStringLiteral("unlock"), QStringLiteral("03")}).code, 0);
    EXPECT_TRUE(dump({QStringLiteral("period"), QStringLiteral("--where"), QStringLiteral("Period=03")})
                    .at(0)
                    .toObject()
                    .value(QStringLiteral("Active"))
                    .toBool());
}
