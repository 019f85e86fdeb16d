// Transaction auditor and year end benchmark: a year of transfer vouchers (1M journal lines by
// default, with their voucher lines) over 300 accounts and 12 periods, made with SQL. The auditor
// is timed building every balance row of the book, on the sound book, and on the book with its
// balances damaged; then year end closes the year. Prints times and peak memory; asserts nothing.
// Usage: yearend_auditor_bench [--lines N]
#include "ledger/accountingyear.h"
#include "ledger/auditor.h"
#include "ledger/yearend.h"
#include "store/catalogue.h"
#include "store/database.h"
#include "store/installer.h"
#include "store/prompter.h"
#include "store/session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

class SilentPrompter : public Prompter {
public:
    void show(const Message &) override {}
    bool confirm(const Message &) override { return true; }
    QString text(const QString &key) const override { return key + QStringLiteral(" %1"); }
};

class NoLog : public auditor::Observer, public yearend::Progress {
public:
    void log(const QString &) override {}
    void status(const QString &, int, int) override {}
    void status(const QString &, int) override {}
};

void generate(Database &db, int lines)
{
    Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO AcDef (RetainedEarning, StockClosing1, Costing1) VALUES ('3800', '1700', '1710')"));
    db.exec(QStringLiteral("INSERT INTO acchart (AccountCode, AccountName, Type, Opening, CurrentBal) "
                           "WITH RECURSIVE a(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM a WHERE i < 299) "
                           "SELECT printf('%d', 1000 + i * 10), 'Account', printf('%02d', 10 + i % 90), 0, 0 FROM a"));
    // Four lines a voucher, two debits and two credits of the same amounts, through the year.
    const QString count = QString::number(lines);
    db.exec(QStringLiteral("INSERT INTO Jnl (JnlNo, ItemNo, JnlDate, AccountCode, Period, Dr, Cr, Remark, VoucherType, Source) "
                           "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ") + count +
            QStringLiteral(" - 1), l AS (SELECT i, i / 4 AS v, date('2026-01-01', '+' || ((i / 4) * 365 / (") + count +
            QStringLiteral(" / 4)) || ' days') AS d, ((i / 4) * 7919 % 500000 + 1 + (i % 2) * 13) * 100 AS amount FROM n) "
                           "SELECT printf('GV%07d', v + 1), i % 4 + 1, d, printf('%d', 1000 + ((v * 37 + i % 4 * 101) % 300) * 10), "
                           "strftime('%m', d), CASE WHEN i % 4 < 2 THEN amount ELSE 0 END, "
                           "CASE WHEN i % 4 < 2 THEN 0 ELSE amount END, 'line', 'Gl', 'GLTr' FROM l"));
    db.exec(QStringLiteral("INSERT INTO glitem (VoucherNo, ItemNo, AccountCode, Period, Dr, Cr, Remark) "
                           "SELECT JnlNo, ItemNo, AccountCode, Period, Dr, Cr, Remark FROM Jnl"));
    db.exec(QStringLiteral("INSERT INTO gl (VoucherNo, VoucherDate, Period) SELECT JnlNo, MIN(JnlDate), MIN(Period) FROM Jnl GROUP BY JnlNo"));
    tx.commit();
}

double seconds(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e9;
}

long peakMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int lines = 1000000;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args[i] == QLatin1String("--lines"))
            lines = args[i + 1].toInt();

    QTemporaryDir dir;
    const auto catalogue = Catalogue::load(QStringLiteral(TAMRIK_SOURCE_DATA_DIR "/Createdb.txt"));
    auto db = Database::openFolder(dir.path(), catalogue);
    installTables(*db, catalogue.get());
    Session session;
    session.currentUserId = QStringLiteral("BENCH");
    session.today = QDate(2026, 12, 31);
    session.periodCount = accountingyear::setUp(*db, QDate(2026, 1, 1), 12);
    db->exec(QStringLiteral("INSERT INTO company (CoCode, StartDate, EndDate) VALUES ('B', '2026-01-01', '2026-12-31')"));
    SilentPrompter prompter;
    NoLog quiet;

    std::printf("Generating %d journal lines and their voucher lines ...\n", lines);
    std::printf("  %.1f s\n", seconds([&] { generate(*db, lines); }));

    auditor::Repairs built;
    const double build = seconds([&] { built = auditor::run(*db, session, prompter, {}, quiet); });
    std::printf("%-44s %7.2f s  (%d balance rows added, %d corrected; target < 5 s)\n", "auditor, building every balance row",
                build, built.balanceRowsAdded, built.balanceRowsCorrected);
    const double sound = seconds([&] { auditor::run(*db, session, prompter, {}, quiet); });
    std::printf("%-44s %7.2f s  (target < 5 s)\n", "auditor, sound book", sound);
    db->exec(QStringLiteral("UPDATE ACBal SET CurrentBal = CurrentBal + 1 WHERE Period IN ('03', '07')"));
    db->exec(QStringLiteral("DELETE FROM Jnl WHERE JnlNo IN ('GV0000010', 'GV0001000')"));
    auditor::Repairs repaired;
    const double damaged = seconds([&] { repaired = auditor::run(*db, session, prompter, {}, quiet); });
    std::printf("%-44s %7.2f s  (%d journal rows written, %d balance rows corrected; target < 5 s)\n",
                "auditor, damaged balances and journal", damaged, repaired.journalRowsAdded, repaired.balanceRowsCorrected);

    const double close = seconds([&] { yearend::run(*db, session, prompter, QDate(2026, 12, 31), quiet); });
    std::printf("%-44s %7.2f s  (safety copy included; target < 30 s)\n", "year end", close);
    std::printf("peak resident memory: %ld MiB\n", peakMiB());
    return 0;
}
