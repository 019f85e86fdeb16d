// Store benchmarks: key lookup and update of one balance row in a table of 1M rows, and the
// apply of a voucher-sized change set (1 header, 4 lines, 13 balance rows, 4 journal rows),
// side by side with raw SQL doing the same writes. Prints its figures; asserts nothing.
// Usage: store_bench [rows=1000000] [vouchers=500]
#include "store/cachedapply.h"
#include "store/catalogue.h"
#include "store/database.h"
#include "store/dataset.h"
#include "store/installer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

QString account(int i) { return QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0')); }
QString period(int p) { return QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0')); }

void report(const char *what, qint64 nanos, int count)
{
    std::printf("%-58s %10.1f us/op  %9.0f op/s\n", what, nanos / 1000.0 / count, count * 1e9 / nanos);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int vouchers = argc > 2 ? std::atoi(argv[2]) : 500;
    const int accounts = rows / 12;

    QTemporaryDir dir;
    const auto cat = Catalogue::load(QStringLiteral(TAMRIK_SOURCE_DATA_DIR "/Createdb.txt"));
    auto db = Database::openFolder(dir.path(), cat);
    installTables(*db, cat.get());

    QElapsedTimer t;
    t.start();
    {
        Transaction tx(*db);
        for (int a = 0; a < accounts; ++a)
            for (int p = 1; p <= 12; ++p)
                db->exec(QStringLiteral("INSERT INTO ACBal (AccountCode, Period, CurrentBal, YTDBal) VALUES (?, ?, 0, 0)"),
                         {account(a), period(p)});
        tx.commit();
    }
    std::printf("generated %d balance rows in %.1f s (%s)\n", accounts * 12, t.elapsed() / 1000.0,
                qPrintable(dir.path()));

    auto *rng = QRandomGenerator::global();
    Dataset bal(*db, u"ACBal.db");
    bal.open();
    const int lookups = 20000;
    t.restart();
    for (int i = 0; i < lookups; ++i)
        bal.findKey({account(rng->bounded(accounts)), period(rng->bounded(1, 13))});
    report("dataset findKey on a balance row", t.nsecsElapsed(), lookups);

    const int updates = 2000;
    t.restart();
    for (int i = 0; i < updates; ++i) {
        bal.findKey({account(rng->bounded(accounts)), period(rng->bounded(1, 13))});
        bal.edit();
        bal.setMoney(u"CurrentBal", bal.money(u"CurrentBal") + Money::fromWhole(1));
        bal.post();
    }
    report("dataset findKey + edit + post (own transaction each)", t.nsecsElapsed(), updates);

    Dataset gl(*db, u"gl.db"), items(*db, u"glitem.db"), jnl(*db, u"Jnl.db"), cbal(*db, u"ACBal.db");
    for (Dataset *d : {&gl, &items, &jnl, &cbal}) {
        d->setCachedUpdates(true);
        d->open();
    }
    t.restart();
    for (int v = 0; v < vouchers; ++v) {
        const QString no = QStringLiteral("GV%1").arg(v, 6, 10, QLatin1Char('0'));
        gl.insert();
        gl.setValue(u"VoucherNo", no);
        gl.setValue(u"Period", "03");
        gl.post();
        const int base = rng->bounded(accounts - 4);
        for (int l = 0; l < 4; ++l) {
            const Money amount = Money::fromWhole(l < 2 ? 50 : -50);
            items.insert();
            items.setValue(u"VoucherNo", no);
            items.setValue(u"ItemNo", l + 1);
            items.setValue(u"AccountCode", account(base + l));
            items.setMoney(l < 2 ? u"Dr" : u"Cr", amount.abs());
            items.post();
            jnl.insert();
            jnl.setValue(u"JnlNo", no);
            jnl.setValue(u"ItemNo", l + 1);
            jnl.setValue(u"AccountCode", account(base + l));
            jnl.setMoney(l < 2 ? u"Dr" : u"Cr", amount.abs());
            jnl.post();
        }
        for (int b = 0; b < 13; ++b) { // the period row and the year-to-date rows that follow it
            cbal.findKey({account(base + b % 4), period(3 + b / 4)});
            cbal.edit();
            cbal.setMoney(u"YTDBal", cbal.money(u"YTDBal") + Money::fromWhole(50));
            cbal.post();
        }
        CachedApply::apply(*db, {&gl, &items, &cbal, &jnl});
    }
    const qint64 appliedNs = t.nsecsElapsed();
    report("voucher through cached datasets and one apply", appliedNs, vouchers);

    t.restart();
    for (int v = 0; v < vouchers; ++v) {
        const QString no = QStringLiteral("RV%1").arg(v, 6, 10, QLatin1Char('0'));
        Transaction tx(*db);
        db->exec(QStringLiteral("INSERT INTO gl (VoucherNo, Period) VALUES (?, '03')"), {no});
        const int base = rng->bounded(accounts - 4);
        for (int l = 0; l < 4; ++l) {
            db->exec(QStringLiteral("INSERT INTO glitem (VoucherNo, ItemNo, AccountCode, Dr) VALUES (?, ?, ?, 500000)"),
                     {no, l + 1, account(base + l)});
            db->exec(QStringLiteral("INSERT INTO Jnl (JnlNo, ItemNo, AccountCode, Dr) VALUES (?, ?, ?, 500000)"),
                     {no, l + 1, account(base + l)});
        }
        for (int b = 0; b < 13; ++b)
            db->exec(QStringLiteral("UPDATE ACBal SET YTDBal = YTDBal + 500000 WHERE AccountCode = ? AND Period = ?"),
                     {account(base + b % 4), period(3 + b / 4)});
        tx.commit();
    }
    const qint64 rawNs = t.nsecsElapsed();
    report("the same writes as raw SQL in one transaction", rawNs, vouchers);
    std::printf("cached datasets reach %.0f%% of raw SQL\n", 100.0 * rawNs / appliedNs);
    return 0;
}
