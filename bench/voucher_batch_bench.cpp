// Batch entry benchmark: N four-line transfer vouchers entered by one `tamrik-cli batch` run (JSON
// Lines in, one result line per voucher out: logon, rights gates, numbering, line rules, one write
// per voucher), beside raw SQLite through its C interface doing the same writes on a copy of the
// same books: the counter reserved in its own transaction, then header, lines, journal rows,
// period and year-to-date balances and the chart's running balances in one transaction per
// voucher. Prints vouchers per second for both (the best of three runs each) and the ratio, then
// the time of single vouchers of 50, 500 and 3,000 lines; asserts nothing. With postings, both
// books first hold a year's history of that many journal rows (1000000 for a large company's).
// Usage: voucher_batch_bench [vouchers=2000] [accounts=300] [postings=0]
#include "batchrun.h"
#include "transfervouchers.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

using namespace transfervouchers;

class Raw {
public:
    explicit Raw(const QString &file)
    {
        sqlite3_open(file.toUtf8().constData(), &m_db);
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
    }
    ~Raw()
    {
        for (auto &s : m_statements)
            sqlite3_finalize(s.second);
        sqlite3_close(m_db);
    }
    void exec(const char *sql) { sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }
    [[nodiscard]] auto runner()
    {
        return [this](const char *sql, std::initializer_list<QVariant> params) { run(sql, params); };
    }
    // A statement prepared once, bound with texts and integers in order, run.
    void run(const char *sql, std::initializer_list<QVariant> params)
    {
        sqlite3_stmt *&s = m_statements[sql];
        if (!s)
            sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr);
        int i = 0;
        for (const QVariant &v : params) {
            ++i;
            if (v.typeId() == QMetaType::QString) {
                const QByteArray text = v.toString().toUtf8();
                sqlite3_bind_text(s, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(s, i, v.toLongLong());
            }
        }
        if (sqlite3_step(s) != SQLITE_DONE)
            std::fprintf(stderr, "raw: %s\n", sqlite3_errmsg(m_db));
        sqlite3_reset(s);
    }

private:
    sqlite3 *m_db = nullptr;
    std::map<const char *, sqlite3_stmt *> m_statements;
};

double postRaw(const QString &file, const std::vector<Voucher> &vouchers, const QStringList &codes)
{
    Raw db(file);
    QElapsedTimer t;
    t.start();
    int n = 0;
    for (const Voucher &v : vouchers) {
        const QString no = QStringLiteral("RV%1").arg(++n, 6, 10, QLatin1Char('0'));
        const QString next = QStringLiteral("RV%1").arg(n + 1, 6, 10, QLatin1Char('0'));
        const QString now = QDateTime::currentDateTime().toString(Qt::ISODate);
        db.exec("BEGIN");
        db.run("UPDATE systemno SET GLVoucherNo = ?, ModifiedBy = 'BENCH', ModifiedDate = ?", {next, now});
        db.exec("COMMIT");
        db.exec("BEGIN");
        writeRows(db.runner(), v, no, now, codes);
        db.exec("COMMIT");
    }
    return t.nsecsElapsed() / 1e9;
}

void writeHistoryFile(const QString &file, int postings, const QStringList &codes)
{
    Raw db(file);
    db.exec("BEGIN");
    transfervouchers::writeHistory(db.runner(), postings, codes, QDateTime::currentDateTime().toString(Qt::ISODate));
    db.exec("COMMIT");
}

// A fingerprint of the balances both runs moved: they must agree.
qint64 balanceFingerprint(const QString &file)
{
    sqlite3 *db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT SUM(ABS(CurrentBal)) + 3 * SUM(ABS(YTDBal)) + (SELECT SUM(ABS(CurrentBal)) FROM acchart) "
                       "FROM ACBal",
                       -1, &s, nullptr);
    const qint64 f = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int accounts = argc > 2 ? std::atoi(argv[2]) : 300;
    const int postings = argc > 3 ? std::atoi(argv[3]) : 0;
    const std::vector<Voucher> vouchers = generate(count, accounts);
    QStringList codes;
    for (int a = 0; a < accounts; ++a)
        codes << accountCode(a);

    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("base"));
    writeLines(dir.filePath(QStringLiteral("setup.jsonl")), setupLines(accounts));
    int ok = 0;
    runBatch(base, dir.filePath(QStringLiteral("setup.jsonl")), &ok);
    if (ok != accounts + 1) {
        std::fprintf(stderr, "setting up the books failed (%d of %d); is %s built?\n", ok, accounts + 1,
                     qPrintable(cli()));
        return 1;
    }
    const QString baseFile = QDir(base).filePath(QStringLiteral("tamrik.sqlite"));
    if (postings > 0) {
        QElapsedTimer t;
        t.start();
        writeHistoryFile(baseFile, postings, codes);
        std::printf("history of %d postings written in %.1f s\n", postings / 4 * 4, t.nsecsElapsed() / 1e9);
    }
    const QString file = dir.filePath(QStringLiteral("vouchers.jsonl"));
    writeLines(file, voucherLines(vouchers));
    const QString emptyFile = dir.filePath(QStringLiteral("empty.jsonl"));
    writeLines(emptyFile, {});

    // Both sides run in turn on fresh copies of the same books; the best run of each counts, so
    // that a moment's noise on a shared machine does not decide the figure.
    const int rounds = 3;
    double batchBest = 1e99, batchWorst = 0, rawBest = 1e99, rawWorst = 0, startBest = 1e99;
    bool same = true;
    QString books;
    for (int r = 0; r < rounds; ++r) {
        books = dir.filePath(QStringLiteral("books%1").arg(r));
        const QString rawBooks = dir.filePath(QStringLiteral("raw%1").arg(r));
        for (const QString &folder : {books, rawBooks}) {
            QDir().mkpath(folder);
            QFile::copy(baseFile, QDir(folder).filePath(QStringLiteral("tamrik.sqlite")));
        }
        // The process start and the logon alone: a batch without lines.
        startBest = std::min(startBest, runBatch(books, emptyFile, &ok));
        const double batchSeconds = runBatch(books, file, &ok);
        const double rawSeconds = postRaw(QDir(rawBooks).filePath(QStringLiteral("tamrik.sqlite")), vouchers, codes);
        same = same && balanceFingerprint(QDir(books).filePath(QStringLiteral("tamrik.sqlite"))) ==
                           balanceFingerprint(QDir(rawBooks).filePath(QStringLiteral("tamrik.sqlite")));
        batchBest = std::min(batchBest, batchSeconds);
        batchWorst = std::max(batchWorst, batchSeconds);
        rawBest = std::min(rawBest, rawSeconds);
        rawWorst = std::max(rawWorst, rawSeconds);
        QDir(rawBooks).removeRecursively();
    }

    std::printf("%d four-line transfer vouchers, %d accounts, 12 periods, %d postings before (%d saved by the batch)\n",
                count, accounts, postings / 4 * 4, ok);
    std::printf("best of %d runs each (the slowest in brackets):\n", rounds);
    std::printf("%-52s %9.0f vouchers/s  %7.3f ms/voucher (%.3f)\n",
                "tamrik-cli batch (one process, JSON Lines in and out)", count / batchBest, batchBest * 1e3 / count,
                batchWorst * 1e3 / count);
    std::printf("%-52s %9.0f vouchers/s  %7.3f ms/voucher (%.3f)\n", "raw SQLite C API, same writes, same transactions",
                count / rawBest, rawBest * 1e3 / count, rawWorst * 1e3 / count);
    std::printf("batch / raw: %.0f%%; balances of both books agree: %s\n", 100.0 * rawBest / batchBest,
                same ? "yes" : "NO");
    std::printf("the batch's start (program, books, logon with its password hashing): %.0f ms; per voucher after it, "
                "batch / raw: %.0f%%\n",
                startBest * 1e3, 100.0 * rawBest / (batchBest - startBest));

    // One voucher of many lines: its cost should grow with its lines, not faster.
    for (const int size : {50, 500, 3000}) {
        QStringList items;
        for (int l = 1; l < size; ++l)
            items << QStringLiteral(R"({"account":"%1","dr":"1.00","remark":"line %2"})").arg(accountCode(l % accounts)).arg(l);
        items << QStringLiteral(R"({"account":"%1","cr":"%2.00"})").arg(accountCode(0)).arg(size - 1);
        const QString big = dir.filePath(QStringLiteral("voucher%1.jsonl").arg(size));
        writeLines(big, {QStringLiteral(R"({"op":"voucher.add","kind":"transfer","date":"2026-06-10","lines":[%1]})")
                             .arg(items.join(u','))});
        const double seconds = runBatch(books, big, &ok);
        std::printf("one voucher of %4d lines (tamrik-cli batch, process included) %8.3f s  %s\n", size, seconds,
                    ok == 1 ? "saved" : "NOT SAVED");
    }
    return 0;
}
