// Who may open the books from the command line: a logon for every command on existing books,
// the year end right for a new accounting year once vouchers are entered, the read gate of a
// dumped table, a year that the calendar can hold, books in a read-only folder that can still be
// read, and the files the program cannot start without, found beside it and named when they fail.
#include "shell/datafolder.h"
#include "store/catalogue.h"
#include "store/database.h"
#include "support/clibooks.h"
#include "support/clirun.h"
#include "support/qtprinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class BooksAccess : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString data = testBooksData(dir);

    CliRun run(const QStringList &args, const QByteArray &input = {})
    {
        return runCli(QStringList{QStringLiteral("--data"), data} + args, input);
    }
    CliRun as(const char *user, const char *password, const QStringList &args)
    {
        return run(QStringList{QStringLiteral("--user"), QString::fromLatin1(user), QStringLiteral("--password"),
                               QString::fromLatin1(password)} + args);
    }
    CliRun asSupervisor(const QStringList &args) { return as("supervisor", "quintela", args); }

    void newBooks()
    {
        const CliRun r = asSupervisor({QStringLiteral("init"), QStringLiteral("--start-date"), QStringLiteral("2026-01-01")});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
    QString companyStart()
    {
        return asSupervisor({QStringLiteral("--json"), QStringLiteral("dump"), QStringLiteral("company")})
            .json()
            .value(QStringLiteral("rows"))
            .toArray()
            .at(0)
            .toObject()
            .value(QStringLiteral("StartDate"))
            .toString();
    }
};

// The error line of a failed run: "KEY: text", and nothing else on stderr.
::testing::AssertionResult failsWith(const CliRun &r, int code, const char *key)
{
    const QStringList lines = r.err.split(u'\n', Qt::SkipEmptyParts);
    if (r.code != code || lines.size() != 1 || !lines[0].startsWith(QString::fromLatin1(key) + QStringLiteral(": ")))
        return ::testing::AssertionFailure() << "exit " << r.code << ", stderr: " << r.err.toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_F(BooksAccess, EveryCommandOnExistingBooksNeedsALogon)
{
    newBooks();
    const QStringList anonymous[] = {
        {QStringLiteral("dump"), QStringLiteral("NUser")}, // would give away the password field
        {QStringLiteral("dump"), QStringLiteral("acchart")},
        {QStringLiteral("period"), QStringLiteral("list")},
        {QStringLiteral("init")},
        {QStringLiteral("init"), QStringLiteral("--start-date"), QStringLiteral("2027-01-01")},
        {QStringLiteral("batch")},
    };
    for (const QStringList &args : anonymous) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliRun r = run(args, R"({"op":"dump","table":"NUser"})" "\n");
        EXPECT_TRUE(failsWith(r, 2, "NoLogon"));
        EXPECT_FALSE(r.out.contains(QLatin1String("PASSWORD")));
    }
    EXPECT_EQ(companyStart(), "2026-01-01");

    // Books made by this very run hold nothing to guard yet.
    const CliRun fresh = runCli({QStringLiteral("--data"), dir.filePath(QStringLiteral("fresh")), QStringLiteral("init")});
    EXPECT_EQ(fresh.code, 0) << fresh.err.toStdString();
}

TEST_F(BooksAccess, NewYearOnBooksWithVouchersNeedsTheYearEndRight)
{
    newBooks();
    ASSERT_EQ(asSupervisor({QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("clerk"), QStringLiteral("--password"),
                            QStringLiteral("pw")}).code, 0);
    const auto newYear = [&](const char *user, const char *password, const char *start) {
        return as(user, password, {QStringLiteral("init"), QStringLiteral("--start-date"), QString::fromLatin1(start)});
    };
    // Before any voucher the year is still being set up: any user may lay it out again.
    EXPECT_EQ(newYear("clerk", "pw", "2026-04-01").code, 0);
    EXPECT_EQ(companyStart(), "2026-04-01");

    {
        auto db = openTestBooks(data);
        db->exec(QStringLiteral("INSERT INTO gl (VoucherNo, VoucherDate, Period) VALUES ('GV000001', '2026-04-02', '01')"));
    }
    EXPECT_TRUE(failsWith(newYear("clerk", "pw", "2027-04-01"), 1, "NoRight"));
    EXPECT_EQ(companyStart(), "2026-04-01");

    ASSERT_EQ(asSupervisor({QStringLiteral("right"), QStringLiteral("grant"), QStringLiteral("clerk"), QStringLiteral("93000"),
                            QStringLiteral("read")}).code, 0);
    EXPECT_EQ(newYear("clerk", "pw", "2027-04-01").code, 0);
    EXPECT_EQ(companyStart(), "2027-04-01");
    EXPECT_EQ(newYear("supervisor", "quintela", "2028-04-01").code, 0);
    EXPECT_EQ(companyStart(), "2028-04-01");
}

TEST_F(BooksAccess, YearPastTheLastDateIsRefusedAndTheOldYearStays)
{
    newBooks();
    const CliRun refused = asSupervisor({QStringLiteral("init"), QStringLiteral("--start-date"), QStringLiteral("9999-12-01")});
    EXPECT_TRUE(failsWith(refused, 1, "YearPastLastDate"));
    EXPECT_EQ(companyStart(), "2026-01-01");
    const CliRun periods = asSupervisor({QStringLiteral("--json"), QStringLiteral("dump"), QStringLiteral("period")});
    const QJsonArray rows = periods.json().value(QStringLiteral("rows")).toArray();
    ASSERT_EQ(rows.size(), 12);
    EXPECT_EQ(rows.last().toObject().value(QStringLiteral("EndDate")).toString(), "2026-12-31");

    // The last year the calendar holds is a year like any other.
    const CliRun last = asSupervisor({QStringLiteral("--json"), QStringLiteral("init"), QStringLiteral("--start-date"),
                                      QStringLiteral("9999-01-01")});
    ASSERT_EQ(last.code, 0) << last.err.toStdString();
    EXPECT_EQ(last.json().value(QStringLiteral("year")).toObject().value(QStringLiteral("end")).toString(), "9999-12-31");
}

// A clerk with Read on the transfer vouchers and the customers dumps what those windows show and
// nothing else: no password hashes, no rights, no ledger; a refusal prints no row.
TEST_F(BooksAccess, DumpPassesTheReadGateOfTheWindowsShowingTheTable)
{
    newBooks();
    ASSERT_EQ(asSupervisor({QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("clerk"), QStringLiteral("--password"),
                            QStringLiteral("pw")}).code, 0);
    for (const char *function : {"10000", "21000"}) {
        ASSERT_EQ(asSupervisor({QStringLiteral("right"), QStringLiteral("grant"), QStringLiteral("clerk"),
                                QString::fromLatin1(function), QStringLiteral("read")}).code, 0);
    }
    const struct {
        const char *table;
        bool allowed;
    } cases[] = {
        {"gl", true},      {"glitem", true}, {"client", true},  {"aropen", true},  {"Arunpay", true},
        {"period", true},  {"NUser", false}, {"NRight", false}, {"acchart", false}, {"ACBal", false},
        {"Jnl", false},    {"IV", false},    {"vendor", false}, {"company", false}, {"INVOICE", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        const CliRun r = as("clerk", "pw", {QStringLiteral("dump"), QString::fromLatin1(c.table)});
        if (c.allowed) {
            EXPECT_EQ(r.code, 0) << r.err.toStdString();
        } else {
            EXPECT_TRUE(failsWith(r, 1, "NoRight"));
            EXPECT_EQ(r.out, QString());
        }
    }
    // With --json a refusal is the one result line, without rows.
    const CliRun users = as("clerk", "pw", {QStringLiteral("--json"), QStringLiteral("dump"), QStringLiteral("NUser")});
    EXPECT_EQ(users.json().value(QStringLiteral("error")).toString(), "NoRight");
    EXPECT_EQ(users.outLines().size(), 1);
    EXPECT_FALSE(users.out.contains(QLatin1String("PASSWORD")));

    // A batch line is refused alike, and the lines after it still run.
    const CliRun batch = run({QStringLiteral("--user"), QStringLiteral("clerk"), QStringLiteral("--password"),
                              QStringLiteral("pw"), QStringLiteral("batch")},
                             R"({"op":"dump","table":"NUser"})" "\n" R"({"op":"dump","table":"client"})" "\n");
    EXPECT_EQ(batch.json(0).value(QStringLiteral("error")).toString(), "NoRight");
    EXPECT_FALSE(batch.out.contains(QLatin1String("PASSWORD")));
    EXPECT_TRUE(batch.json(1).value(QStringLiteral("ok")).toBool()) << batch.out.toStdString();
}

TEST_F(BooksAccess, SupervisorDumpsEveryTable)
{
    newBooks();
    QByteArray lines;
    int tables = 0;
    const auto books = openTestBooks(data);
    for (const TableDef &t : books->catalogue().tables()) {
        if (!t.inProgramFolder) {
            lines += QStringLiteral(R"({"op":"dump","table":"%1"})").arg(t.fileName).toUtf8() + '\n';
            ++tables;
        }
    }
    const CliRun r = run({QStringLiteral("--user"), QStringLiteral("supervisor"), QStringLiteral("--password"),
                          QStringLiteral("quintela"), QStringLiteral("batch")},
                         lines);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    ASSERT_EQ(r.outLines().size(), tables);
    for (int i = 0; i < tables; ++i)
        EXPECT_TRUE(r.json(i).value(QStringLiteral("ok")).toBool()) << r.outLines()[i].toStdString();
}

// A data folder the program may not write: a read-only mount for root (who may write anything
// the permissions forbid), the permissions for anyone else.
class ReadOnlyBooks : public BooksAccess {
protected:
    void SetUp() override
    {
        if (Database::isServerUrl(data))
            GTEST_SKIP() << "a read-only data folder is a folder's: books on a server have none";
        newBooks();
        if (::geteuid() != 0) {
            ASSERT_TRUE(QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            return;
        }
        if (QProcess::execute(QStringLiteral("mount"), {QStringLiteral("--bind"), data, data}) != 0)
            GTEST_SKIP() << "a read-only folder needs a bind mount here";
        m_mounted = true;
        if (QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), data, data}) != 0)
            GTEST_SKIP() << "a read-only folder needs a read-only mount here";
    }
    void TearDown() override
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {data});
        QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

private:
    bool m_mounted = false;
};

TEST_F(ReadOnlyBooks, ReadingWorksAndChangingSaysTheFolderIsReadOnly)
{
    const CliRun users = asSupervisor({QStringLiteral("--json"), QStringLiteral("dump"), QStringLiteral("NUser")});
    ASSERT_EQ(users.code, 0) << users.err.toStdString();
    EXPECT_TRUE(users.err.isEmpty());
    EXPECT_EQ(users.json().value(QStringLiteral("count")).toInt(), 1);
    const CliRun periods = asSupervisor({QStringLiteral("period"), QStringLiteral("list")});
    EXPECT_EQ(periods.code, 0) << periods.err.toStdString();
    const CliRun report = asSupervisor({QStringLiteral("report"), QStringLiteral("trial-balance"), QStringLiteral("--format"),
                                        QStringLiteral("csv")});
    EXPECT_EQ(report.code, 0) << report.err.toStdString();

    const CliRun change = asSupervisor({QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("clerk")});
    EXPECT_TRUE(failsWith(change, 3, "ReadOnlyData"));
    EXPECT_TRUE(change.err.contains(QLatin1String("read-only")));
    EXPECT_TRUE(change.err.contains(data));
}

TEST(ProgramFiles, ComeFromBesideTheProgramAndAreNamedWhenMissingOrEmpty)
{
    const QDir built(QCoreApplication::applicationDirPath());
    const QStringList shipped = {QStringLiteral("Createdb.txt"), QStringLiteral("Function.db"), QStringLiteral("ACCHART.DB"),
                                 QStringLiteral("zorvo.Lan"), QStringLiteral("nuvar.Lan")};
    struct Case {
        const char *file;
        bool empty; // present but empty, else missing
        const char *named;
    } const cases[] = {
        {"zorvo.Lan", true, "zorvo.Lan"},
        {"nuvar.Lan", false, "nuvar.Lan"},
        {"Createdb.txt", false, "Createdb.txt"},
        {nullptr, false, nullptr}, // everything there: the program runs
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file ? c.file : "all present");
        QTemporaryDir program;
        ASSERT_TRUE(QFile::copy(built.filePath(QStringLiteral("tamrik-cli")), program.filePath(QStringLiteral("tamrik-cli"))));
        for (const QString &name : shipped) {
            if (name != QLatin1String(c.file ? c.file : "")) {
                ASSERT_TRUE(QFile::copy(built.filePath(name), program.filePath(name)));
            }
        }
        if (c.file && c.empty) {
            QFile empty(program.filePath(QString::fromLatin1(c.file)));
            ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        }
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("XDG_RUNTIME_DIR")); // Qt warns of it, the program must not show that
        p.setProcessEnvironment(env);
        p.start(program.filePath(QStringLiteral("tamrik-cli")),
                {QStringLiteral("--data"), program.filePath(QStringLiteral("books")), QStringLiteral("init")});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        if (!c.file) {
            EXPECT_EQ(p.exitCode(), 0);
            EXPECT_EQ(err, QString());
            continue;
        }
        EXPECT_EQ(p.exitCode(), 3);
        EXPECT_EQ(err.count(u'\n'), 1) << err.toStdString();
        EXPECT_TRUE(err.contains(program.filePath(QString::fromLatin1(c.named)))) << err.toStdString();
    }
}
