// SQLite beside PostgreSQL in one run, on a throwaway local server started as the tests start
// theirs (unix socket, fsync off: the figures show the program's work, not the disk's):
// - the voucher batch: the same books set up in a data folder and copied onto the server with
//   `tamrik-cli copy`, then N four-line transfer vouchers entered by one `tamrik-cli batch` run on
//   each: vouchers per second;
// - the cost of the round trips per voucher: the statements one voucher sends (counted in the
//   server's statement log over a second batch) times the measured round trip of one statement,
//   and what a network's round trip would add;
// - the ledger reports: a book of L journal lines generated in a data folder, copied onto the
//   server by the table copy (rows per second), and each report's model built on both.
// Prints the figures; asserts nothing.
// Usage: postgresql_bench [vouchers=2000] [journal lines=200000]
#include "batchrun.h"
#include "ledgerbook.h"
#include "peakmemory.h"
#include "transfervouchers.h"

#include "store/tablecopy.h"
#include "support/pgcluster.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <cstdio>

namespace {

std::shared_ptr<const Catalogue> definitions()
{
    return Catalogue::load(QStringLiteral(TAMRIK_SOURCE_DATA_DIR "/Createdb.txt"));
}

// The server's log: in the cluster's folder, which is the folder of its socket.
QString serverLog(const QString &url)
{
    return QDir(QUrlQuery(QUrl(url)).queryItemValue(QStringLiteral("host"))).filePath(QStringLiteral("log"));
}

// Statements the server logged since the given size of its log.
qint64 statementsLoggedSince(const QString &log, qint64 from)
{
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(from))
        return -1;
    const QByteArray text = f.readAll();
    return text.count("LOG:  statement: ") + text.count("LOG:  execute ");
}

// The mean time of one statement and its answer, in microseconds.
double roundTripMicros(Database &db, int times)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < times; ++i) {
        SqlResult r = db.exec(QStringLiteral("SELECT ?"), {i});
        r.next();
    }
    return t.nsecsElapsed() / 1e3 / times;
}

struct BatchFigures {
    double seconds = 0;
    int saved = 0;
};

BatchFigures postVouchers(const QString &books, const QString &file)
{
    BatchFigures f;
    f.seconds = runBatch(books, file, &f.saved);
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int journalLines = argc > 2 ? std::atoi(argv[2]) : 200000;
    constexpr int Accounts = 300;
    constexpr int CountedVouchers = 100;

    if (PgCluster::binFolder().isEmpty()) {
        std::printf("PostgreSQL server binaries (/usr/lib/postgresql/*/bin/initdb) are not installed: nothing to compare\n");
        return 0;
    }
    PgCluster &cluster = PgCluster::shared();
    QTemporaryDir dir;

    // The voucher batch on both engines, on the same books.
    const QString folder = dir.filePath(QStringLiteral("books"));
    const QString server = cluster.url(QStringLiteral("vouchers"));
    writeLines(dir.filePath(QStringLiteral("setup.jsonl")), transfervouchers::setupLines(Accounts));
    int ok = 0;
    runBatch(folder, dir.filePath(QStringLiteral("setup.jsonl")), &ok);
    if (ok != Accounts + 1) {
        std::fprintf(stderr, "setting up the books failed (%d of %d); is %s built?\n", ok, Accounts + 1, qPrintable(cli()));
        return 1;
    }
    QProcess copy;
    QElapsedTimer copyTime;
    copyTime.start();
    copy.start(cli(), {QStringLiteral("--data"), folder, QStringLiteral("--user"), QStringLiteral("SUPERVISOR"),
                       QStringLiteral("--password"), QStringLiteral("QUINTELA"), QStringLiteral("copy"), QStringLiteral("--to"), server});
    copy.waitForFinished(-1);
    if (copy.exitCode() != 0) {
        std::fprintf(stderr, "copying the books to the server failed: %s\n", copy.readAllStandardError().constData());
        return 1;
    }
    std::printf("Books of %d accounts and 12 periods copied to the server by tamrik-cli copy in %.2f s\n\n", Accounts,
                copyTime.nsecsElapsed() / 1e9);

    const auto vouchers = transfervouchers::generate(count + CountedVouchers, Accounts);
    const QString file = dir.filePath(QStringLiteral("vouchers.jsonl"));
    writeLines(file, transfervouchers::voucherLines({vouchers.begin(), vouchers.begin() + count}));
    const BatchFigures onSqlite = postVouchers(folder, file);
    const BatchFigures onServer = postVouchers(server, file);
    std::printf("%d four-line transfer vouchers by one tamrik-cli batch run (process included)\n", count);
    std::printf("  %-28s %8.0f vouchers/s %8.3f ms/voucher  (%d saved)\n", "SQLite (data folder)", count / onSqlite.seconds,
                onSqlite.seconds * 1e3 / count, onSqlite.saved);
    std::printf("  %-28s %8.0f vouchers/s %8.3f ms/voucher  (%d saved)\n", "PostgreSQL (local socket)", count / onServer.seconds,
                onServer.seconds * 1e3 / count, onServer.saved);

    // Statements per voucher: a second batch, with every statement logged, less its start-up.
    const auto admin = Database::openUrl(server, definitions());
    const QString log = serverLog(server);
    const auto logged = [&](const QStringList &lines) {
        const QString extra = dir.filePath(QStringLiteral("counted.jsonl"));
        writeLines(extra, lines);
        const qint64 from = QFileInfo(log).size();
        int saved = 0;
        runBatch(server, extra, &saved);
        return statementsLoggedSince(log, from);
    };
    admin->exec(QStringLiteral("ALTER ROLE postgres SET log_statement = 'all'"));
    const qint64 startUp = logged({});
    const qint64 withVouchers = logged(transfervouchers::voucherLines({vouchers.begin() + count, vouchers.end()}));
    admin->exec(QStringLiteral("ALTER ROLE postgres RESET log_statement"));
    const double perVoucher = double(withVouchers - startUp) / CountedVouchers;
    const double rtt = roundTripMicros(*admin, 5000);
    const double serverMs = onServer.seconds * 1e3 / count;
    std::printf("\nRound trips per voucher: %.1f statements (a batch run starts with %lld)\n", perVoucher, qlonglong(startUp));
    std::printf("  one statement's round trip on the local socket: %.1f us -> %.3f ms per voucher (%.0f%% of its %.3f ms)\n",
                rtt, perVoucher * rtt / 1e3, 100.0 * perVoucher * rtt / 1e3 / serverMs, serverMs);
    for (const double networkMs : {0.2, 0.5, 1.0})
        std::printf("  over a network of %.1f ms round trips: about %.1f ms per voucher, %.0f vouchers/s\n", networkMs,
                    serverMs + perVoucher * (networkMs - rtt / 1e3), 1e3 / (serverMs + perVoucher * (networkMs - rtt / 1e3)));

    // The ledger reports on the same book on both engines.
    const QString reportFolder = dir.filePath(QStringLiteral("reports"));
    QDir().mkpath(reportFolder);
    const auto catalogue = definitions();
    const auto local = Database::openFolder(reportFolder, catalogue);
    QElapsedTimer t;
    t.start();
    ledgerbook::generate(*local, catalogue, journalLines);
    std::printf("\nLedger book of %d journal lines generated in the data folder in %.1f s\n", ledgerbook::storedLines(*local),
                t.nsecsElapsed() / 1e9);
    const auto onPostgres = Database::openUrl(cluster.url(QStringLiteral("reports")), catalogue);
    t.restart();
    const TableCopy copied = copyTables(*local, *onPostgres);
    const double copySeconds = t.nsecsElapsed() / 1e9;
    std::printf("Copied to the server by the table copy (written, then compared row by row): %lld rows in %.1f s, %.0f rows/s;\n"
                "peak resident memory so far %ld MiB\n",
                qlonglong(copied.rows), copySeconds, copied.rows / copySeconds, peakResidentKiB() / 1024);
    onPostgres->exec(QStringLiteral("ANALYZE")); // the statistics the server's autovacuum would gather

    std::printf("\n%-40s %12s %12s %8s\n", "report (model, best of 5)", "SQLite", "PostgreSQL", "lines");
    const auto sqliteReports = ledgerbook::reports(*local);
    const auto serverReports = ledgerbook::reports(*onPostgres);
    for (size_t i = 0; i < sqliteReports.size(); ++i) {
        ReportModel model;
        const ledgerbook::Timing a = ledgerbook::timed(5, [&] { model = sqliteReports[i].make(); });
        const qsizetype lines = model.lines().size();
        const ledgerbook::Timing b = ledgerbook::timed(5, [&] { model = serverReports[i].make(); });
        std::printf("%-40s %10.2fms %10.2fms %8lld%s\n", sqliteReports[i].name, a.best, b.best, qlonglong(lines),
                    model.lines().size() == lines ? "" : "  (lines differ!)");
    }
    return 0;
}
