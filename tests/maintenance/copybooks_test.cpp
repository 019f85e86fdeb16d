// Books moved between a data folder and a PostgreSQL server through tamrik-cli: copy there and
// back gives every table equal and the server books take new vouchers; a target that holds books
// is refused unless replaced; a backup taken on either engine restores on the other, keeping the
// books as they were, as emptying server books does; verify and rebuild, which read SQLite's own
// pages, refuse server books.
#include "maintenancebooks.h"

#include "support/pgcluster.h"
#include "support/qtprinters.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

namespace {

const QByteArray laterVoucher =
    R"({"op":"voucher.add","kind":"transfer","date":"2026-04-05","lines":[{"account":"8100","dr":"10"},{"account":"1090","cr":"10"}]})";

class CopyBooks : public MaintenanceBooks {
protected:
    void SetUp() override
    {
        if (PgCluster::binFolder().isEmpty())
            GTEST_SKIP() << "PostgreSQL server binaries are not installed: moving books to PostgreSQL is not tested";
        // Copies of books on a server are kept under the user's data location: the test's own.
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("user-data"))));
        MaintenanceBooks::SetUp();
    }

    QString server = PgCluster::binFolder().isEmpty() ? QString() : PgCluster::shared().freshSchemaUrl();
    QString archive = dir.filePath(QStringLiteral("archive"));

    CliRun runOn(const QString &books, const QStringList &args, const QByteArray &input = {}) const
    {
        return runCli(QStringList{QStringLiteral("--data"), books, QStringLiteral("--today"), QStringLiteral("2026-03-15"),
                                  QStringLiteral("--json")}
                          + supervisorLogon() + args,
                      input);
    }
    CliRun copy(const QString &from, const QString &to, const QStringList &more = {}) const
    {
        return runOn(from, QStringList{QStringLiteral("copy"), QStringLiteral("--to"), to} + more);
    }
    static QString tablesOf(const QString &books)
    {
        const auto db = Database::isServerUrl(books) ? Database::openUrl(books, loadTableDefinitions())
                                                     : Database::openFolder(books, loadTableDefinitions());
        return tablesAsText(*db);
    }
};

TEST_F(CopyBooks, ThereAndBackGivesEveryTableEqual)
{
    const QString before = everyTable();
    const CliRun there = copy(data, server);
    ASSERT_EQ(there.code, 0) << there.err.toStdString();
    EXPECT_TRUE(there.json().value(QStringLiteral("equal")).toBool());
    qint64 rows = 0;
    for (const QJsonValue t : there.json().value(QStringLiteral("tables")).toArray())
        rows += t.toObject().value(QStringLiteral("rows")).toInteger();
    EXPECT_EQ(rows, there.json().value(QStringLiteral("rows")).toInteger());
    EXPECT_GT(rows, 1000);
    EXPECT_EQ(tablesOf(server), before);

    const QString back = dir.filePath(QStringLiteral("back"));
    const CliRun returned = copy(server, back);
    ASSERT_EQ(returned.code, 0) << returned.err.toStdString();
    EXPECT_EQ(tablesOf(back), before);

    // The server books go on from the copied rows as the folder's do: the same voucher number.
    const CliRun posted = runOn(server, {QStringLiteral("batch")}, laterVoucher);
    ASSERT_EQ(posted.code, 0) << posted.out.toStdString() << posted.err.toStdString();
    const CliRun inFolder = runOn(data, {QStringLiteral("batch")}, laterVoucher);
    EXPECT_EQ(posted.json().value(QStringLiteral("no")), inFolder.json().value(QStringLiteral("no")));
}

TEST_F(CopyBooks, ATargetHoldingBooksIsReplacedOnlyWhenToldTo)
{
    const QString folder = dir.filePath(QStringLiteral("other"));
    for (const QString &target : {server, folder}) {
        SCOPED_TRACE(target.toStdString());
        ASSERT_EQ(copy(data, target).code, 0);
        const QString copied = tablesOf(target);
        ASSERT_EQ(batch(laterVoucher).code, 0);

        const CliRun refused = copy(data, target);
        EXPECT_EQ(refused.code, 1);
        EXPECT_EQ(refused.json().value(QStringLiteral("error")).toString(), QStringLiteral("TargetHoldsBooks")) << refused.out.toStdString();
        EXPECT_EQ(tablesOf(target), copied);

        const CliRun replaced = copy(data, target, {QStringLiteral("--replace")});
        ASSERT_EQ(replaced.code, 0) << replaced.err.toStdString();
        EXPECT_EQ(tablesOf(target), everyTable());
    }
    const CliRun itself = copy(data, data, {QStringLiteral("--replace")});
    EXPECT_EQ(itself.code, 1);
    EXPECT_EQ(itself.json().value(QStringLiteral("error")).toString(), QStringLiteral("SameBooks")) << itself.out.toStdString();
}

TEST_F(CopyBooks, ABackupRestoresOnTheOtherEngine)
{
    ASSERT_EQ(copy(data, server).code, 0);
    const QString before = everyTable();

    // Taken on the server, restored in the folder.
    ASSERT_EQ(runOn(server, {QStringLiteral("backup"), QStringLiteral("--to"), archive}).code, 0);
    ASSERT_EQ(batch(laterVoucher).code, 0);
    const CliRun inFolder = runOn(data, {QStringLiteral("restore"), QStringLiteral("--from"), archive});
    ASSERT_EQ(inFolder.code, 0) << inFolder.err.toStdString();
    EXPECT_EQ(everyTable(), before);

    // Taken in the folder, restored on the server, whose books as they were are kept as a books
    // file in the user's data location.
    ASSERT_EQ(runOn(server, {QStringLiteral("batch")}, laterVoucher).code, 0);
    const QString serverBefore = tablesOf(server);
    QDir(archive).removeRecursively();
    ASSERT_EQ(runOn(data, {QStringLiteral("backup"), QStringLiteral("--to"), archive}).code, 0);
    const CliRun onServer = runOn(server, {QStringLiteral("restore"), QStringLiteral("--from"), archive});
    ASSERT_EQ(onServer.code, 0) << onServer.err.toStdString();
    EXPECT_EQ(tablesOf(server), before);

    const QString safetyCopy = onServer.json().value(QStringLiteral("safety_copy")).toString();
    EXPECT_TRUE(safetyCopy.startsWith(dir.filePath(QStringLiteral("user-data/tamrik/backup/localhost-postgres-")))) << safetyCopy.toStdString();
    const QString kept = dir.filePath(QStringLiteral("kept"));
    ASSERT_TRUE(QDir().mkpath(kept));
    ASSERT_TRUE(QFile::copy(safetyCopy, QDir(kept).filePath(QStringLiteral("tamrik.sqlite"))));
    EXPECT_EQ(tablesOf(kept), serverBefore);
}

TEST_F(CopyBooks, EmptyingServerBooksKeepsThemAsTheyWere)
{
    for (const char *command : {"empty-transactions", "clear-all"}) {
        SCOPED_TRACE(command);
        ASSERT_EQ(copy(data, server, {QStringLiteral("--replace")}).code, 0);
        const QString before = tablesOf(server);
        const CliRun r = runOn(server, {QString::fromLatin1(command)});
        ASSERT_EQ(r.code, 0) << r.out.toStdString();
        const auto books = Database::openUrl(server, loadTableDefinitions());
        SqlResult left = books->exec(QStringLiteral("SELECT COUNT(*) FROM Jnl"));
        EXPECT_TRUE(left.next() && left.value(0).toInt() == 0);

        const QString kept = dir.filePath(QStringLiteral("kept-%1").arg(QString::fromLatin1(command)));
        ASSERT_TRUE(QDir().mkpath(kept));
        ASSERT_TRUE(QFile::copy(r.json().value(QStringLiteral("safety_copy")).toString(), QDir(kept).filePath(QStringLiteral("tamrik.sqlite"))));
        EXPECT_EQ(tablesOf(kept), before);
    }
}

TEST_F(CopyBooks, VerifyAndRebuildRefuseBooksOnTheServer)
{
    ASSERT_EQ(copy(data, server).code, 0);
    const QString before = tablesOf(server);
    for (const char *command : {"verify", "rebuild"}) {
        SCOPED_TRACE(command);
        const CliRun r = runOn(server, {QString::fromLatin1(command)});
        EXPECT_EQ(r.code, 3);
        EXPECT_TRUE(r.json().value(QStringLiteral("text")).toString().contains(QStringLiteral("kept sound by the server")))
            << r.out.toStdString();
        EXPECT_EQ(tablesOf(server), before);
    }
}

} // namespace
