// Vouchers from the command line: add, edit, delete, list, show and re-save, alone and in a
// batch; a voucher is stored whole or not at all, every refusal naming its key; the rights gate
// and a question answered No. The books are read back for the ledger's invariants.
#include "support/clibooks.h"
#include "support/ledgerinvariants.h"
#include "support/qtprinters.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

// Fixture for the voucher tests. Accounts 1000 and 1020 are set up as bank accounts, and the tests
// use them as the bank side of income and expense vouchers.
class VoucherCommands : public CliBooks {
protected:
    // A year of monthly periods from January 2026 and a small chart.
    void SetUp() override
    {
        // Each line of the batch is one JSON operation, and init comes first.
        const CliRun r = batch(R"({"op":"init","start_date":"2026-01-01"}
{"op":"account.add","code":"1000","name":"Cash","type":"15","bank":true}
{"op":"account.add","code":"1020","name":"Bank","type":"15","bank":true}
{"op":"account.add","code":"4000","name":"Sales","type":"50"}
{"op":"account.add","code":"4100","name":"Other income","type":"55"}
{"op":"account.add","code":"8100","name":"Rent","type":"80"}
)");
        // Both streams are printed, since batch reports each line's result on stdout.
        ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    }

    // Returns -1 when the query gives no row, so a failed count is told apart from zero. The table
    // name is joined into the SQL, so callers pass fixed names only.
    int count(const QString &table) const
    {
        const auto db = books();
        SqlResult q = db->exec(QStringLiteral("SELECT COUNT(*) FROM ") + table);
        return q.next() ? q.value(0).toInt() : -1;
    }
    // Period movement of an account, as stored (units of 1/10000).
    qint64 movement(const QString &account, const QString &period) const
    {
        // Reads CurrentBal for one account and period. Debits count as plus and credits as minus,
        // which is why a credit of 100 reads as -100.
        const auto db = books();
        SqlResult q = db->exec(QStringLiteral("SELECT CurrentBal FROM ACBal WHERE AccountCode = ? AND Period = ?"),
                               {account, period});
        // Integer division drops the fraction: 12.50 is stored as 125000 and read back as 12. A
        // missing row gives 0, the same as no movement.
        return q.next() ? q.value(0).toLongLong() / 10000 : 0;
    }
    ::testing::AssertionResult consistent() const { return ledgerIsConsistent(*books(), 12); }
};

// A transfer on 5 March: rent 8100 debit 1200, cash 1000 credit 1200.
const QByteArray rent = R"({"op":"voucher.add","kind":"transfer","date":"2026-03-05","memo":"March rent",
"lines":[{"account":"8100","dr":"1200.00","remark":"rent"},{"account":"1000","cr":"1200.00"}]})";

// Batch reads one operation per line. The JSON is taken by value so that the replace works on a
// copy; its newlines become spaces and one newline ends it.
QByteArray oneLine(QByteArray json)
{
    return json.replace('\n', ' ') + '\n';
}

} // namespace

TEST_F(VoucherCommands, AddEditListShowAndDeleteAVoucher)
{
    // The second voucher is income with 1020 as the bank side for 1000. It is split 600 + 400, and
    // the 400 is given as a JSON number.
    CliRun r = batch(oneLine(rent) + oneLine(R"({"op":"voucher.add","kind":"income","date":"2026-03-07","account":"1020",
"amount":"1000.00","cheque":"123456","lines":[{"account":"4000","amount":"600.00"},{"account":"4100","amount":400}]})"));
    ASSERT_EQ(r.code, 0) << r.out.toStdString();
    // New books number every series from the counter record's first values.
    EXPECT_EQ(r.json(0).value(QStringLiteral("no")).toString(), "GV00001");
    EXPECT_EQ(r.json(1).value(QStringLiteral("no")).toString(), "IV00001");
    EXPECT_EQ(movement(QStringLiteral("8100"), QStringLiteral("03")), 1200);
    EXPECT_EQ(movement(QStringLiteral("1020"), QStringLiteral("03")), 1000);
    // Five journal rows: two from the transfer and three from the income voucher, its two lines
    // plus the bank side.
    EXPECT_EQ(count(QStringLiteral("Jnl")), 5);
    EXPECT_TRUE(consistent());

    // A new date moves the lines into April; the first line is halved on both sides, one added.
    r = run({QStringLiteral("--json"), QStringLiteral("voucher"), QStringLiteral("edit"), QStringLiteral("--kind"),
             QStringLiteral("transfer"), QStringLiteral("GV00001"), QStringLiteral("--date"), QStringLiteral("2026-04-02"),
             QStringLiteral("--lines"),
             QStringLiteral(R"([{"item":1,"dr":"600"},{"item":2,"cr":"500"},{"account":"4000","cr":"100"}])")});
    // The edit lowers item 1 to a debit of 600 and item 2 to a credit of 500, and adds a credit of
    // 100 to 4000. It balances: 600 = 500 + 100.
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The period follows the new date 2026-04-02.
    EXPECT_EQ(r.json().value(QStringLiteral("period")).toString(), "04");
    const QJsonArray messages = r.json().value(QStringLiteral("messages")).toArray();
    ASSERT_EQ(messages.size(), 1);
    // The edit reports itself with a single message keyed EditRecord.
    EXPECT_EQ(messages[0].toObject().value(QStringLiteral("key")).toString(), "EditRecord");
    // All lines moved with the date, so March's rent is 0 and April's is 600.
    EXPECT_EQ(movement(QStringLiteral("8100"), QStringLiteral("03")), 0);
    EXPECT_EQ(movement(QStringLiteral("8100"), QStringLiteral("04")), 600);
    EXPECT_EQ(movement(QStringLiteral("4000"), QStringLiteral("04")), -100);
    EXPECT_TRUE(consistent());

    r = run({QStringLiteral("--json"), QStringLiteral("voucher"), QStringLiteral("show"), QStringLiteral("--kind"),
             QStringLiteral("transfer"), QStringLiteral("GV00001")});
    ASSERT_EQ(r.code, 0);
    // TotalDr is 600.0000 because item 1 is the only debit left.
    EXPECT_EQ(r.json().value(QStringLiteral("header")).toObject().value(QStringLiteral("TotalDr")).toString(), "600.0000");
    // The two edited lines plus the added one.
    EXPECT_EQ(r.json().value(QStringLiteral("lines")).toArray().size(), 3);

    r = run({QStringLiteral("--json"), QStringLiteral("voucher"), QStringLiteral("list"), QStringLiteral("--kind"),
             QStringLiteral("income")});
    ASSERT_EQ(r.code, 0);
    // The first income voucher listed carries its cheque number, and its bank-side 1000 as the
    // debit.
    const QJsonObject income = r.json().value(QStringLiteral("vouchers")).toArray().at(0).toObject();
    EXPECT_EQ(income.value(QStringLiteral("cheque")).toString(), "123456");
    EXPECT_EQ(income.value(QStringLiteral("debit")).toString(), "1000.0000");

    r = run({QStringLiteral("voucher"), QStringLiteral("delete"), QStringLiteral("--kind"), QStringLiteral("transfer"),
             QStringLiteral("GV00001")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // After the delete no header is left, and April's rent movement is back to 0.
    EXPECT_EQ(count(QStringLiteral("gl")), 0);
    EXPECT_EQ(movement(QStringLiteral("8100"), QStringLiteral("04")), 0);
    EXPECT_TRUE(consistent());
}

// Account codes given as JSON numbers are read as their text, and "no" set to "" is numbered as if
// it were absent.
TEST_F(VoucherCommands, CodesGivenAsNumbersAreTakenAsTheirTextAndAnEmptyNumberIsNoNumber)
{
    const CliRun r = batch(R"({"op":"voucher.add","kind":"transfer","no":"","lines":[{"account":8100,"dr":12.5},{"account":1000,"cr":"12.50"}]})"
                           "\n");
    ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(r.json(0).value(QStringLiteral("no")).toString(), "GV00001");
    // No date was given, yet the movement falls in period 03. The 12.5 reads back as 12 because of
    // the division in movement().
    EXPECT_EQ(movement(QStringLiteral("8100"), QStringLiteral("03")), 12);
    EXPECT_EQ(count(QStringLiteral("Jnl")), 2);
    EXPECT_TRUE(consistent());
}

TEST_F(VoucherCommands, ARefusedVoucherStoresNothingAndNamesTheRefusal)
{
    struct Case {
        const char *line;
        const char *key;
    };
    // Each refused line is paired with its error key. Among them: NoZero is a line with neither
    // debit nor credit. NotInPeriod is a 2027 date, outside the year. PeriodLocked is May, locked
    // below. The edits refuse against GV00001: item 1 at 5 no longer balances its 1200 credit, and
    // item 9 does not exist. FieldTooLong covers a 16-character code and a 51-character remark.
    // TooManyDecimals covers five decimals given both as text and as a number. AmountTooLarge
    // covers two debits of 600000000000000.
    const Case cases[] = {
        {R"({"op":"voucher.add","kind":"transfer","lines":[{"account":"8100","dr":"10"},{"account":"1000","cr":"9.99"}]})",
         "NotBal"},
        {R"({"op":"voucher.add","kind":"transfer","lines":[{"account":"8100","dr":"10"},{"account":"1000"},{"account":"1000","cr":"10"}]})",
         "NoZero"},
        {R"({"op":"voucher.add","kind":"transfer","lines":[]})", "NoItem"},
        {R"({"op":"voucher.add","kind":"transfer","date":"2027-01-05","lines":[{"account":"8100","dr":"1"},{"account":"1000","cr":"1"}]})",
         "NotInPeriod"},
        {R"({"op":"voucher.add","kind":"transfer","date":"2026-05-05","lines":[{"account":"8100","dr":"1"},{"account":"1000","cr":"1"}]})",
         "PeriodLocked"},
        {R"({"op":"voucher.add","kind":"income","amount":"5","lines":[{"account":"4000","amount":"5"}]})", "DebitCode"},
        {R"({"op":"voucher.add","kind":"expense","account":"1000","lines":[{"account":"8100","amount":"5"}]})", "DebitAmount"},
        {R"({"op":"voucher.edit","kind":"transfer","no":"GV00001","lines":[{"item":1,"dr":"5"}]})", "NotBal"},
        {R"({"op":"voucher.edit","kind":"transfer","no":"GV00001","lines":[{"item":9,"dr":"5"}]})", "NoRecord"},
        {R"({"op":"voucher.delete","kind":"transfer","no":"GV00009"})", "NoRecord"},
        {R"({"op":"voucher.add","kind":"transfer","lines":[{"account":"9999","dr":"1"},{"account":"1000","cr":"1"}]})",
         "NoAccountCode"},
        {R"({"op":"voucher.add","kind":"income","account":"4000","amount":"5","lines":[{"account":"4100","amount":"5"}]})",
         "NotBankAccount"},
        {R"({"op":"voucher.add","kind":"expense","account":"9999","amount":"5","lines":[{"account":"8100","amount":"5"}]})",
         "NotBankAccount"},
        {R"({"op":"voucher.add","kind":"transfer","lines":[{"account":"8100000000000000","dr":"1"},{"account":"1000","cr":"1"}]})",
         "FieldTooLong"},
        {R"({"op":"voucher.add","kind":"transfer","memo":"m","lines":[{"account":"8100","dr":"1","remark":"123456789012345678901234567890123456789012345678901"},{"account":"1000","cr":"1"}]})",
         "FieldTooLong"},
        {R"({"op":"voucher.add","kind":"transfer","lines":[{"account":"8100","dr":"10.00001"},{"account":"1000","cr":"10"}]})",
         "TooManyDecimals"},
        {R"({"op":"voucher.add","kind":"transfer","lines":[{"account":"8100","dr":10.00001},{"account":"1000","cr":10}]})",
         "TooManyDecimals"},
        {R"({"op":"voucher.add","kind":"transfer","lines":[{"account":"8100","dr":"600000000000000"},{"account":"8100","dr":"600000000000000"},{"account":"1000","cr":"1"}]})",
         "AmountTooLarge"},
    };
    // Locks period 05 for the PeriodLocked case.
    ASSERT_EQ(run({QStringLiteral("period"), QStringLiteral("lock"), QStringLiteral("05")}).code, 0);
    // Stores GV00001 so that the edit cases have a voucher to be refused against.
    ASSERT_EQ(batch(oneLine(rent)).code, 0);
    const int journal = count(QStringLiteral("Jnl"));
    QByteArray lines;
    for (const Case &c : cases)
        lines += QByteArray(c.line) + '\n';
    // This valid voucher comes after every refusal. Its number, GV00002, shows that no refused add
    // used up a number.
    lines += oneLine(rent); // the numbers handed back are used again

    const CliRun r = batch(lines);
    // The batch goes on past each refusal and ends with exit code 1. It prints one result line per
    // input line.
    EXPECT_EQ(r.code, 1);
    const int n = int(std::size(cases));
    ASSERT_EQ(r.outLines().size(), n + 1) << r.out.toStdString();
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(cases[i].line);
        EXPECT_FALSE(r.json(i).value(QStringLiteral("ok")).toBool());
        EXPECT_EQ(r.json(i).value(QStringLiteral("error")).toString(), cases[i].key);
    }
    EXPECT_EQ(r.json(n).value(QStringLiteral("no")).toString(), "GV00002");
    // Only the two rent vouchers are stored, each with two lines. The journal grows by two, and no
    // income or expense rows are left behind.
    EXPECT_EQ(count(QStringLiteral("gl")), 2);
    EXPECT_EQ(count(QStringLiteral("glitem")), 4);
    EXPECT_EQ(count(QStringLiteral("Jnl")), journal + 2);
    EXPECT_EQ(count(QStringLiteral("IV")) + count(QStringLiteral("EV")), 0);
    // 2 × 1200 in March, once for each stored rent voucher.
    EXPECT_EQ(movement(QStringLiteral("8100"), QStringLiteral("03")), 2400);
    EXPECT_TRUE(consistent());
}

TEST_F(VoucherCommands, RightsAndQuestionsAnsweredNo)
{
    ASSERT_EQ(batch(oneLine(rent)).code, 0);
    // --assume-no answers No to the confirmation, so the delete is declined and GV00001 stays.
    CliRun r = run({QStringLiteral("--assume-no"), QStringLiteral("--json"), QStringLiteral("voucher"), QStringLiteral("delete"),
                    QStringLiteral("--kind"), QStringLiteral("transfer"), QStringLiteral("GV00001")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.json().value(QStringLiteral("error")).toString(), "Declined");
    EXPECT_EQ(count(QStringLiteral("gl")), 1);

    // The clerk is granted read and new on fid 10000 only.
    ASSERT_EQ(batch(R"({"op":"user.add","id":"clerk","password":"pw"}
{"op":"right.grant","user":"clerk","fid":10000,"rights":["read","new"]}
)").code, 0);
    // Builds the clerk's own command line, with the fixture's books location and the clerk's
    // logon, in place of the logon run() uses.
    const auto asClerk = [&](const QStringList &args) {
        return runCli(QStringList{QStringLiteral("--data"), data, QStringLiteral("--user"), QStringLiteral("clerk"),
                                  QStringLiteral("--password"), QStringLiteral("pw"), QStringLiteral("--json")} + args);
    };
    r = asClerk({QStringLiteral("voucher"), QStringLiteral("delete"), QStringLiteral("--kind"), QStringLiteral("transfer"),
                 QStringLiteral("GV00001")});
    EXPECT_EQ(r.code, 1);
    // Delete is refused with NoRight, since the clerk was given only read and new.
    EXPECT_EQ(r.json().value(QStringLiteral("error")).toString(), "NoRight");
    r = asClerk({QStringLiteral("voucher"), QStringLiteral("list"), QStringLiteral("--kind"), QStringLiteral("income")});
    // As these results show, the grant reaches transfer vouchers but not income ones.
    EXPECT_EQ(r.json().value(QStringLiteral("error")).toString(), "NoRight");
    r = asClerk({QStringLiteral("voucher"), QStringLiteral("list"), QStringLiteral("--kind"), QStringLiteral("transfer")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();

    r = run({QStringLiteral("voucher"), QStringLiteral("add"), QStringLiteral("--kind"), QStringLiteral("transfer"),
             QStringLiteral("--memo"), QStringLiteral("x"), QStringLiteral("--lines"), QStringLiteral("[{\"account\":\"8100\",\"amount\":\"1\"}]")});
    // A transfer line given only "amount" is refused with exit code 2, and nothing is added to gl.
    EXPECT_EQ(r.code, 2); // a transfer line has a debit and a credit
    EXPECT_EQ(count(QStringLiteral("gl")), 1);
}

TEST_F(VoucherCommands, ReSavingRewritesTheJournalAndKeepsTheBalances)
{
    // Stores GV00001 and GV00002, then deletes GV00002's journal rows to stand for a lost journal.
    ASSERT_EQ(batch(oneLine(rent) + oneLine(rent)).code, 0);
    books()->exec(QStringLiteral("DELETE FROM Jnl WHERE JnlNo = 'GV00002'")); // a journal row lost
    CliRun r = run({QStringLiteral("--json"), QStringLiteral("voucher"), QStringLiteral("resave"), QStringLiteral("--kind"),
                    QStringLiteral("transfer")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Both vouchers are re-saved. The journal is back to four rows, and March's rent is still
    // 2400, not counted twice.
    EXPECT_EQ(r.json().value(QStringLiteral("resaved")).toInt(), 2);
    EXPECT_EQ(count(QStringLiteral("Jnl")), 4);
    EXPECT_EQ(movement(QStringLiteral("8100"), QStringLiteral("03")), 2400);
    EXPECT_TRUE(consistent());

    // A voucher dated outside the year stops the run there.
    books()->exec(QStringLiteral("UPDATE gl SET VoucherDate = '2027-02-01' WHERE VoucherNo = 'GV00002'"));
    r = run({QStringLiteral("--json"), QStringLiteral("voucher"), QStringLiteral("resave"), QStringLiteral("--kind"),
             QStringLiteral("transfer")});
    // GV00002 now lies in 2027, outside the year, so the run stops with NotInPeriod and the text
    // names that voucher.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.json().value(QStringLiteral("error")).toString(), "NotInPeriod");
    EXPECT_TRUE(r.json().value(QStringLiteral("text")).toString().contains(QLatin1String("GV00002")));
}
