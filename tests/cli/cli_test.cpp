// tamrik-cli run as a process, as scripts use it: the shape of its results, its exit codes and
// one-line errors, init and dump of a new folder, batch runs, and the logon with its first user.
#include "shell/datafolder.h"
#include "store/database.h"
#include "support/clibooks.h"
#include "support/clirun.h"
#include "support/qtprinters.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QStringList supervisor = supervisorLogon();

class CommandLine : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString data = testBooksData(dir);

    CliRun run(const QStringList &args, const QByteArray &input = {})
    {
        return runCli(QStringList{QStringLiteral("--data"), data} + args, input);
    }
    CliRun asSupervisor(const QStringList &args, const QByteArray &input = {})
    {
        return run(supervisor + args, input);
    }
};

} // namespace

TEST_F(CommandLine, InitCreatesTheFolderAndShowsItsTables)
{
    const CliRun r = run({QStringLiteral("--json"), QStringLiteral("init")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty());
    ASSERT_EQ(r.outLines().size(), 1);
    // Results lead with "ok" and "op" and end with the messages.
    EXPECT_TRUE(r.out.startsWith(QLatin1String(R"({"ok":true,"op":"init",)")));
    EXPECT_TRUE(r.out.trimmed().endsWith(QLatin1String(R"("messages":[]})")));

    const QJsonObject o = r.json();
    // On a server there is no folder to create: the schema the address names is filled.
    EXPECT_EQ(o.value(QStringLiteral("opening")).toString(), Database::isServerUrl(data) ? "filled" : "created");
    EXPECT_TRUE(o.value(QStringLiteral("version")).isNull());
    EXPECT_TRUE(o.value(QStringLiteral("backup")).isNull());
    const auto catalogue = loadTableDefinitions();
    const int dataTables = int(std::count_if(catalogue->tables().begin(), catalogue->tables().end(),
                                             [](const TableDef &t) { return !t.inProgramFolder; }));
    EXPECT_EQ(o.value(QStringLiteral("tables")).toArray().size(), dataTables);
    if (!Database::isServerUrl(data)) {
        EXPECT_TRUE(QFile::exists(QDir(data).filePath(QStringLiteral("tamrik.sqlite"))));
    }
}

TEST_F(CommandLine, InitSetsUpTheAccountingYearFromToday)
{
    const CliRun r = run({QStringLiteral("--today"), QStringLiteral("2030-05-05"), QStringLiteral("--json"),
                       QStringLiteral("init"), QStringLiteral("--periods"), QStringLiteral("6")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject o = r.json();
    EXPECT_EQ(o.value(QStringLiteral("periods")).toInt(), 6);
    EXPECT_EQ(o.value(QStringLiteral("year")).toObject().value(QStringLiteral("start")).toString(), "2030-01-01");
    EXPECT_EQ(o.value(QStringLiteral("year")).toObject().value(QStringLiteral("end")).toString(), "2030-06-30");
    // The company record made for the year carries the data version, so the next opening
    // does not take the new books for old ones.
    EXPECT_EQ(o.value(QStringLiteral("version")).toString(), "2.91");
    EXPECT_EQ(asSupervisor({QStringLiteral("--json"), QStringLiteral("init")}).json().value(QStringLiteral("opening")).toString(),
              "current");

    const CliRun periods = asSupervisor({QStringLiteral("dump"), QStringLiteral("period")});
    ASSERT_EQ(periods.code, 0);
    ASSERT_EQ(periods.outLines().size(), 6);
    EXPECT_EQ(periods.json(5).value(QStringLiteral("EndDate")).toString(), "2030-06-30");
}

TEST_F(CommandLine, DumpWritesMoneyAsExactDecimalsAndSelectsByField)
{
    ASSERT_EQ(run({QStringLiteral("init")}).code, 0);
    {
        auto db = openTestBooks(data);
        db->exec(QStringLiteral("INSERT INTO acchart (AccountCode, AccountName, Bank, Opening, ModifiedDate) VALUES"
                                " ('1000', 'Cash at bank', 1, 1000050, '2026-03-05T10:11:12'),"
                                " ('2000', 'Creditors', 0, -123456789, NULL)"));
    }
    const CliRun r = asSupervisor({QStringLiteral("--json"), QStringLiteral("dump"), QStringLiteral("ACCHART"),
                                   QStringLiteral("--where"), QStringLiteral("AccountCode=1000")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject o = r.json();
    EXPECT_EQ(o.value(QStringLiteral("table")).toString(), "acchart.db");
    const QJsonArray rows = o.value(QStringLiteral("rows")).toArray();
    ASSERT_EQ(rows.size(), 1);
    const QJsonObject row = rows[0].toObject();
    EXPECT_EQ(row.value(QStringLiteral("Opening")).toString(), "100.0050");
    EXPECT_EQ(row.value(QStringLiteral("Bank")), QJsonValue(true));
    EXPECT_EQ(row.value(QStringLiteral("ModifiedDate")).toString(), "2026-03-05T10:11:12");
    EXPECT_TRUE(row.value(QStringLiteral("CurrentBal")).isNull());

    const CliRun all = asSupervisor({QStringLiteral("dump"), QStringLiteral("acchart.db")});
    ASSERT_EQ(all.outLines().size(), 2);
    EXPECT_EQ(all.json(1).value(QStringLiteral("Opening")).toString(), "-12345.6789");

    const CliRun none = asSupervisor({QStringLiteral("--json"), QStringLiteral("dump"), QStringLiteral("acchart"),
                                      QStringLiteral("--where"), QStringLiteral("AccountName=Cash at bank'; DROP TABLE acchart; --")});
    EXPECT_EQ(none.code, 0);
    EXPECT_EQ(none.json().value(QStringLiteral("count")).toInt(), 0);
    EXPECT_EQ(asSupervisor({QStringLiteral("dump"), QStringLiteral("acchart")}).outLines().size(), 2);
}

TEST_F(CommandLine, ExitCodesAndOneLineErrors)
{
    ASSERT_EQ(asSupervisor({QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("anna")}).code, 0);
    struct Case {
        const char *name;
        QStringList args;
        int code;
        const char *key;
    };
    const Case cases[] = {
        {"no command", {}, 2, "BadUsage"},
        {"unknown command", {QStringLiteral("frobnicate")}, 2, "UnknownCommand"},
        {"unknown option", {QStringLiteral("dump"), QStringLiteral("acchart"), QStringLiteral("--sort")}, 2, "BadUsage"},
        {"unknown global option", {QStringLiteral("--colour"), QStringLiteral("init")}, 2, "BadUsage"},
        {"bad date", {QStringLiteral("--today"), QStringLiteral("2026-02-30"), QStringLiteral("init")}, 2, "BadUsage"},
        {"unknown table", supervisor + QStringList{QStringLiteral("dump"), QStringLiteral("ledger")}, 2, "UnknownTable"},
        {"unknown field", supervisor + QStringList{QStringLiteral("dump"), QStringLiteral("acchart"), QStringLiteral("--where"), QStringLiteral("Colour=red")}, 2, "UnknownField"},
        {"needs a user", {QStringLiteral("user"), QStringLiteral("list")}, 2, "NoLogon"},
        {"unknown user", {QStringLiteral("--user"), QStringLiteral("bob"), QStringLiteral("user"), QStringLiteral("list")}, 2, "NoUser"},
        {"wrong password", {QStringLiteral("--user"), QStringLiteral("supervisor"), QStringLiteral("--password"), QStringLiteral("x"), QStringLiteral("init")}, 2, "WrongPass"},
        {"refused by a rule", supervisor + QStringList{QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("ANNA")}, 1, "UsedBy"},
        {"no right", {QStringLiteral("--user"), QStringLiteral("anna"), QStringLiteral("user"), QStringLiteral("list")}, 1, "NoRight"},
        {"question answered no", supervisor + QStringList{QStringLiteral("--assume-no"), QStringLiteral("user"), QStringLiteral("delete"), QStringLiteral("anna")}, 1, "Declined"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun r = run(c.args);
        EXPECT_EQ(r.code, c.code);
        const QStringList errLines = r.err.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(errLines.size(), 1) << r.err.toStdString();
        EXPECT_TRUE(errLines[0].startsWith(QString::fromLatin1(c.key) + QStringLiteral(": "))) << r.err.toStdString();
        EXPECT_GT(errLines[0].size(), int(strlen(c.key)) + 2); // a text follows the key
    }
    EXPECT_EQ(asSupervisor({QStringLiteral("user"), QStringLiteral("list")}).outLines(),
              (QStringList{QStringLiteral("ANNA"), QStringLiteral("SUPERVISOR")}));

    // A data folder that is a file is a database or file error.
    QFile file(dir.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const CliRun r = runCli({QStringLiteral("--data"), file.fileName(), QStringLiteral("init")});
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.err.count(u'\n'), 1);
}

TEST_F(CommandLine, FailureInJsonNamesTheKeyAndKeepsTheMessages)
{
    ASSERT_EQ(run({QStringLiteral("init"), QStringLiteral("--start-date"), QStringLiteral("2026-01-01")}).code, 0);
    ASSERT_EQ(asSupervisor({QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("anna")}).code, 0);
    const CliRun r = asSupervisor({QStringLiteral("--json"), QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("anna")});
    EXPECT_EQ(r.code, 1);
    const QJsonObject o = r.json();
    EXPECT_EQ(o.value(QStringLiteral("ok")), QJsonValue(false));
    EXPECT_EQ(o.value(QStringLiteral("op")).toString(), "user.add");
    EXPECT_EQ(o.value(QStringLiteral("error")).toString(), "UsedBy");
    EXPECT_TRUE(o.value(QStringLiteral("text")).toString().contains(QLatin1String("ANNA")));
    const QJsonArray messages = o.value(QStringLiteral("messages")).toArray();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].toObject().value(QStringLiteral("key")).toString(), "UsedBy");
    EXPECT_TRUE(messages[0].toObject().value(QStringLiteral("answer")).isNull());
}

TEST_F(CommandLine, BatchRunsEveryLineInOrderAndGoesOnAfterAFailure)
{
    const QByteArray lines = R"({"op":"user.add","id":"anna","password":"pw"}
{"op":"user.add","id":"ANNA"}

not json
{"op":"right.grant","user":"anna","fid":10000,"rights":["read","edit"]}
{"op":"dump","table":"NRight","where":{"UserID":"ANNA","FID":10000}}
{"op":"user.delete","id":"anna"}
{"op":"user.list"}
)";
    const CliRun r = asSupervisor({QStringLiteral("batch")}, lines);
    EXPECT_EQ(r.code, 2); // the highest of its operations': the line that is not JSON
    ASSERT_EQ(r.outLines().size(), 7) << r.out.toStdString();
    const QStringList expectedOps = {"user.add", "user.add", "", "right.grant", "dump", "user.delete", "user.list"};
    const bool expectedOk[] = {true, false, false, true, true, true, true};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.json(i).value(QStringLiteral("op")).toString(), expectedOps[i]);
        EXPECT_EQ(r.json(i).value(QStringLiteral("ok")).toBool(), expectedOk[i]);
    }
    EXPECT_EQ(r.json(1).value(QStringLiteral("error")).toString(), "UsedBy");
    const QJsonObject right = r.json(4).value(QStringLiteral("rows")).toArray().at(0).toObject();
    EXPECT_EQ(right.value(QStringLiteral("Read")), QJsonValue(true));
    EXPECT_EQ(right.value(QStringLiteral("New")), QJsonValue(false));
    EXPECT_EQ(right.value(QStringLiteral("Edit")), QJsonValue(true));
    const QJsonObject question = r.json(5).value(QStringLiteral("messages")).toArray().at(0).toObject();
    EXPECT_EQ(question.value(QStringLiteral("key")).toString(), "DeleteUser");
    EXPECT_EQ(question.value(QStringLiteral("answer")), QJsonValue(true));
    EXPECT_EQ(r.json(6).value(QStringLiteral("users")).toArray(), QJsonArray{QStringLiteral("SUPERVISOR")});
    EXPECT_EQ(r.err.count(u'\n'), 2); // one line per failed operation

    // From a file, a batch of successes exits 0.
    QFile file(dir.filePath(QStringLiteral("ops.jsonl")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"op":"init"})" "\n" R"({"op":"dump","table":"NUser"})" "\n");
    file.close();
    const CliRun fromFile = asSupervisor({QStringLiteral("batch"), file.fileName()});
    EXPECT_EQ(fromFile.code, 0) << fromFile.err.toStdString();
    EXPECT_EQ(fromFile.outLines().size(), 2);
}

TEST_F(CommandLine, FirstLogonOnNewBooksIsTheSupervisor)
{
    const CliRun r = asSupervisor({QStringLiteral("--json"), QStringLiteral("user"), QStringLiteral("list")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.json().value(QStringLiteral("users")).toArray(), QJsonArray{QStringLiteral("SUPERVISOR")});
}
