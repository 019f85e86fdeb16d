#include "support/ledgerinvariants.h"

#include "base/money.h"
#include "store/database.h"

#include <QMap>

namespace {

QString money(qint64 units)
{
    return Money::fromUnits(units).toString();
}

QString code(int period)
{
    return QStringLiteral("%1").arg(period, 2, 10, QLatin1Char('0'));
}

struct Row {
    QString account;
    QString period;
    qint64 current = 0;
    qint64 ytd = 0;
};

QList<Row> balanceRows(Database &db)
{
    QList<Row> rows;
    SqlResult q = db.exec(QStringLiteral(
        "SELECT AccountCode, Period, COALESCE(CurrentBal, 0), COALESCE(YTDBal, 0) FROM ACBal ORDER BY AccountCode, Period"));
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toLongLong(), q.value(3).toLongLong()});
    return rows;
}

// 1. A period's movement is its journal rows (the closing stock account excepted).
void movementsMatchJournal(Database &db, const QList<Row> &rows, QStringList &out)
{
    QString closingStock;
    {
        SqlResult q = db.exec(QStringLiteral("SELECT StockClosing1 FROM AcDef ORDER BY ID LIMIT 1"));
        if (q.next())
            closingStock = q.value(0).toString();
    }
    QMap<QPair<QString, QString>, qint64> journal;
    {
        SqlResult q = db.exec(QStringLiteral("SELECT AccountCode, Period, SUM(COALESCE(Dr, 0) - COALESCE(Cr, 0)) "
                                             "FROM Jnl GROUP BY AccountCode, Period"));
        while (q.next())
            journal.insert({q.value(0).toString(), q.value(1).toString()}, q.value(2).toLongLong());
    }
    for (const Row &r : rows) {
        if (r.period == QLatin1String("00") || r.account == closingStock)
            continue;
        const qint64 posted = journal.take({r.account, r.period});
        if (posted != r.current)
            out << QStringLiteral("ACBal %1/%2: CurrentBal %3, journal %4")
                       .arg(r.account, r.period, money(r.current), money(posted));
    }
    for (auto it = journal.cbegin(); it != journal.cend(); ++it)
        if (it.value() != 0 && it.key().first != closingStock)
            out << QStringLiteral("journal %1/%2: %3 without a balance row")
                       .arg(it.key().first, it.key().second, money(it.value()));
}

// 2. Year to date: the opening row holds its own balance; every later row the previous row's
// year to date plus its movement. 3. The chart's running balance: opening plus the movements.
void runningBalancesAdd(Database &db, const QList<Row> &rows, int periodCount, QStringList &out)
{
    QMap<QString, qint64> movements;
    QMap<QString, qint64> openingRow;
    QString account;
    qint64 ytd = 0;
    for (const Row &r : rows) {
        if (r.account != account) {
            account = r.account;
            ytd = 0;
        }
        ytd += r.current;
        if (r.ytd != ytd)
            out << QStringLiteral("ACBal %1/%2: YTDBal %3, expected %4").arg(r.account, r.period, money(r.ytd), money(ytd));
        ytd = r.ytd; // one difference is reported once, not again for every later row
        if (r.period == QLatin1String("00"))
            openingRow.insert(r.account, r.current);
        else if (r.period <= code(periodCount))
            movements[r.account] += r.current;
    }
    SqlResult q = db.exec(
        QStringLiteral("SELECT AccountCode, COALESCE(Opening, 0), COALESCE(CurrentBal, 0) FROM acchart ORDER BY AccountCode"));
    while (q.next()) {
        const QString a = q.value(0).toString();
        const qint64 opening = q.value(1).toLongLong(), current = q.value(2).toLongLong();
        if (current != opening + movements.value(a))
            out << QStringLiteral("acchart %1: CurrentBal %2, opening + movements %3")
                       .arg(a, money(current), money(opening + movements.value(a)));
        if (openingRow.contains(a) && openingRow.value(a) != opening)
            out << QStringLiteral("ACBal %1/00: CurrentBal %2, chart opening %3")
                       .arg(a, money(openingRow.value(a)), money(opening));
    }
}

// What the journal must hold: every transfer voucher line, every income and expense header
// (line 0) and line, each on its own side with the voucher's date and period.
const char *const expectedJournal = R"(
SELECT i.VoucherNo, i.ItemNo, h.VoucherDate, i.AccountCode, i.Period, COALESCE(i.Dr, 0), COALESCE(i.Cr, 0), 'Gl', i.Remark
  FROM glitem i LEFT JOIN gl h ON h.VoucherNo = i.VoucherNo
UNION ALL
SELECT IVNo, 0, IVDate, AccountCode, Period, COALESCE(Dr, 0), 0, 'IV', Remark FROM IV
UNION ALL
SELECT i.IVNo, i.ItemNo, h.IVDate, i.AccountCode, i.Period, 0, COALESCE(i.Cr, 0), 'IV', i.Remark
  FROM IVItem i LEFT JOIN IV h ON h.IVNo = i.IVNo
UNION ALL
SELECT EVNo, 0, EVDate, AccountCode, Period, 0, COALESCE(Cr, 0), 'EV', Remark FROM EV
UNION ALL
SELECT i.EVNo, i.ItemNo, h.EVDate, i.AccountCode, i.Period, COALESCE(i.Dr, 0), 0, 'EV', i.Remark
  FROM EVItem i LEFT JOIN EV h ON h.EVNo = i.EVNo
)";

QMap<QString, QString> journalRows(Database &db, const QString &sql)
{
    QMap<QString, QString> rows;
    SqlResult q = db.exec(sql);
    while (q.next())
        rows.insert(QStringLiteral("%1/%2").arg(q.value(0).toString()).arg(q.value(1).toDouble()),
                    QStringLiteral("date %1, account %2, period %3, Dr %4, Cr %5, type %6, remark \"%7\"")
                        .arg(q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                             money(q.value(5).toLongLong()), money(q.value(6).toLongLong()), q.value(7).toString(),
                             q.value(8).toString()));
    return rows;
}

// 4. The journal rows of the ledger vouchers are their posted lines, no more and no fewer.
void journalMatchesVouchers(Database &db, QStringList &out)
{
    const QMap<QString, QString> expected = journalRows(db, QString::fromLatin1(expectedJournal));
    const QMap<QString, QString> stored = journalRows(
        db, QStringLiteral("SELECT JnlNo, ItemNo, JnlDate, AccountCode, Period, COALESCE(Dr, 0), COALESCE(Cr, 0), "
                           "VoucherType, Remark FROM Jnl WHERE Source = 'GLTr' AND VoucherType IN ('Gl', 'IV', 'EV')"));
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (!stored.contains(it.key()))
            out << QStringLiteral("journal %1 missing (%2)").arg(it.key(), it.value());
        else if (stored.value(it.key()) != it.value())
            out << QStringLiteral("journal %1 is (%2), the voucher says (%3)")
                       .arg(it.key(), stored.value(it.key()), it.value());
    }
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        if (!expected.contains(it.key()))
            out << QStringLiteral("journal %1 (%2) has no voucher line").arg(it.key(), it.value());
}

// 5. Headers total their lines; lines carry their header's period and have a header.
void headersTotalLines(Database &db, QStringList &out)
{
    // Each query gives a voucher number, the stored figure and the figure it must equal.
    static const struct {
        const char *what;
        const char *sql;
    } totals[] = {
        {"gl %1: TotalDr %2, lines %3",
         "SELECT h.VoucherNo, COALESCE(h.TotalDr, 0), COALESCE(SUM(i.Dr), 0) FROM gl h "
         "LEFT JOIN glitem i ON i.VoucherNo = h.VoucherNo GROUP BY h.VoucherNo, h.TotalDr"},
        {"gl %1: TotalCr %2, lines %3",
         "SELECT h.VoucherNo, COALESCE(h.TotalCr, 0), COALESCE(SUM(i.Cr), 0) FROM gl h "
         "LEFT JOIN glitem i ON i.VoucherNo = h.VoucherNo GROUP BY h.VoucherNo, h.TotalCr"},
        {"IV %1: Cr %2, lines %3",
         "SELECT h.IVNo, COALESCE(h.Cr, 0), COALESCE(SUM(i.Cr), 0) FROM IV h LEFT JOIN IVItem i ON i.IVNo = h.IVNo "
         "GROUP BY h.IVNo, h.Cr"},
        {"IV %1: ForCr %2, lines %3",
         "SELECT h.IVNo, COALESCE(h.ForCr, 0), COALESCE(SUM(i.ForCr), 0) FROM IV h "
         "LEFT JOIN IVItem i ON i.IVNo = h.IVNo GROUP BY h.IVNo, h.ForCr"},
        {"IV %1: Dr %2, ForDr %3", "SELECT IVNo, COALESCE(Dr, 0), COALESCE(ForDr, 0) FROM IV"},
        {"EV %1: Dr %2, lines %3",
         "SELECT h.EVNo, COALESCE(h.Dr, 0), COALESCE(SUM(i.Dr), 0) FROM EV h LEFT JOIN EVItem i ON i.EVNo = h.EVNo "
         "GROUP BY h.EVNo, h.Dr"},
        {"EV %1: ForDr %2, lines %3",
         "SELECT h.EVNo, COALESCE(h.ForDr, 0), COALESCE(SUM(i.ForDr), 0) FROM EV h "
         "LEFT JOIN EVItem i ON i.EVNo = h.EVNo GROUP BY h.EVNo, h.ForDr"},
        {"EV %1: Cr %2, ForCr %3", "SELECT EVNo, COALESCE(Cr, 0), COALESCE(ForCr, 0) FROM EV"},
    };
    for (const auto &t : totals) {
        SqlResult q = db.exec(QString::fromLatin1(t.sql));
        while (q.next())
            if (q.value(1).toLongLong() != q.value(2).toLongLong())
                out << QString::fromLatin1(t.what).arg(q.value(0).toString(), money(q.value(1).toLongLong()),
                                                       money(q.value(2).toLongLong()));
    }
    static const char *const periodChecks[] = {
        "SELECT i.VoucherNo, i.ItemNo, i.Period, h.Period, h.VoucherNo IS NULL FROM glitem i LEFT JOIN gl h ON h.VoucherNo = i.VoucherNo "
        "WHERE h.VoucherNo IS NULL OR COALESCE(i.Period, '') <> COALESCE(h.Period, '')",
        "SELECT i.IVNo, i.ItemNo, i.Period, h.Period, h.IVNo IS NULL FROM IVItem i LEFT JOIN IV h ON h.IVNo = i.IVNo "
        "WHERE h.IVNo IS NULL OR COALESCE(i.Period, '') <> COALESCE(h.Period, '')",
        "SELECT i.EVNo, i.ItemNo, i.Period, h.Period, h.EVNo IS NULL FROM EVItem i LEFT JOIN EV h ON h.EVNo = i.EVNo "
        "WHERE h.EVNo IS NULL OR COALESCE(i.Period, '') <> COALESCE(h.Period, '')",
    };
    for (const char *sql : periodChecks) {
        SqlResult q = db.exec(QString::fromLatin1(sql));
        while (q.next())
            out << (q.value(4).toBool() ? QStringLiteral("line %1/%2 has no voucher header")
                                              .arg(q.value(0).toString())
                                              .arg(q.value(1).toDouble())
                                        : QStringLiteral("line %1/%2 in period %3, its voucher in %4")
                                              .arg(q.value(0).toString())
                                              .arg(q.value(1).toDouble())
                                              .arg(q.value(2).toString(), q.value(3).toString()));
    }
}

} // namespace

QStringList ledgerDifferences(Database &db, int periodCount)
{
    QStringList out;
    const QList<Row> rows = balanceRows(db);
    movementsMatchJournal(db, rows, out);
    runningBalancesAdd(db, rows, periodCount, out);
    journalMatchesVouchers(db, out);
    headersTotalLines(db, out);
    return out;
}

::testing::AssertionResult ledgerIsConsistent(Database &db, int periodCount)
{
    const QStringList differences = ledgerDifferences(db, periodCount);
    if (differences.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differences.join(QLatin1Char('\n')).toStdString();
}
