// The auditor's recomputations (steps 5 to 10): paid amounts, party balances, stock on hand and
// the ledger's balance rows, each read from its source in one pass over whole tables and written
// back only where the stored figure differs.
#include "ledger/auditsteps.h"

#include "base/money.h"
#include "ledger/periods.h"
#include "store/database.h"

#include <QHash>
#include <vector>

namespace auditor {

namespace {

Money money(const QVariant &stored)
{
    return Money::fromUnits(stored.toLongLong());
}

// A rate that was never set stands for the home currency.
double rateOf(const QVariant &stored)
{
    const double rate = stored.toDouble();
    return rate == 0 ? 1.0 : rate;
}

// Shows each code an UPDATE ... RETURNING changed on the status line; answers how many.
int reportChanged(AuditRun &run, SqlResult &&changed, const QString &statusKey)
{
    QStringList codes;
    while (changed.next())
        codes << changed.value(0).toString();
    for (int i = 0; i < codes.size(); ++i)
        run.status(statusKey, codes[i], i + 1, int(codes.size()));
    return int(codes.size());
}

} // namespace

void recomputePaid(AuditRun &run, const PartySide &side, const QString &statusKey)
{
    const QString items = QString::fromLatin1(side.openItemTable);
    // An opening invoice was paid by its own Paid and the payments since; any other invoice by
    // the deposit taken on the sister product's invoice and the payments since. A missing
    // opening invoice or document counts as zero.
    SqlResult r = run.db.exec(
        QStringLiteral("SELECT u._rid, u.InvoiceNo, u.Type, u.ItemTotal, u.ForeignItemTotal, u.Paid, u.ForPaid, u.CurRate, "
                       "p.pay, p.forpay, o.Paid, o.ForPaid, d.Deposit, d.CurRate FROM %1 u "
                       "LEFT JOIN (SELECT InvoiceNo, SUM(Pay) AS pay, SUM(ForPay) AS forpay FROM %2 GROUP BY InvoiceNo) p "
                       "ON p.InvoiceNo = u.InvoiceNo LEFT JOIN %3 o ON o.InvoiceNo = u.InvoiceNo "
                       "LEFT JOIN %4 d ON d.InvoiceNo = u.InvoiceNo ORDER BY u.InvoiceNo")
            .arg(items, QString::fromLatin1(side.paymentTable), QString::fromLatin1(side.openingTable),
                 QString::fromLatin1(side.documentTable)));
    struct Change {
        QVariant rowId;
        Money paid, forPaid;
    };
    std::vector<Change> changes;
    QStringList walked;
    while (r.next()) {
        walked << r.value(1).toString();
        const bool opening = r.value(2).toString() == QLatin1String("Opening");
        const Money itemTotal = money(r.value(3));
        const Money foreignTotal = money(r.value(4));
        const Money paid = money(r.value(5));
        const Money forPaid = money(r.value(6));
        const Money totalPay = money(r.value(8));
        const Money forTotalPay = money(r.value(9));
        const Money deposit = money(r.value(12));
        const Money before = opening ? money(r.value(10)) : deposit.timesRounded(r.value(13).toDouble());
        const Money forBefore = opening ? money(r.value(11)) : deposit;
        const Money expected = before + totalPay;
        if (paid == expected && forPaid == forBefore + forTotalPay)
            continue;
        // Payments beyond the invoice's total pay the total and no more.
        const Money newPaid = expected > itemTotal ? itemTotal : before.round(2) + totalPay;
        Money newForPaid = forPaid;
        const double rate = rateOf(r.value(7));
        if (forPaid.timesRounded(rate) != newPaid) {
            const Money f = Money::fromDoubleRounded(newPaid.toDouble() / rate).round(2);
            newForPaid = f > foreignTotal ? foreignTotal : f;
        }
        if (newPaid != paid || newForPaid != forPaid)
            changes.push_back({r.value(0), newPaid, newForPaid});
    }
    for (int i = 0; i < walked.size(); ++i)
        run.status(statusKey, walked[i], i + 1, int(walked.size()));
    const QString update = QStringLiteral("UPDATE %1 SET Paid = ?, ForPaid = ?, ModifiedBy = ?, ModifiedDate = ? WHERE _rid = ?").arg(items);
    for (const Change &c : changes)
        run.db.exec(update, {qlonglong(c.paid.units()), qlonglong(c.forPaid.units()), run.user, run.now, c.rowId});
    run.repairs.paidAmountsCorrected += int(changes.size());
}

void recomputePartyBalances(AuditRun &run, const PartySide &side, const QString &statusKey)
{
    const QString parties = QString::fromLatin1(side.partyTable);
    const QString field = QString::fromLatin1(side.partyField);
    // What the party's open items leave unpaid; a party without open items owes nothing.
    run.repairs.partyBalancesCorrected += reportChanged(
        run,
        run.db.exec(QStringLiteral("UPDATE %1 SET CurrentBal = n.bal, ModifiedBy = ?, ModifiedDate = ? FROM "
                                   "(SELECT c.%2 AS code, COALESCE(SUM(COALESCE(u.ItemTotal, 0) - COALESCE(u.Paid, 0)), 0) AS bal "
                                   "FROM %1 c LEFT JOIN %3 u ON u.%2 = c.%2 GROUP BY c.%2) n "
                                   "WHERE %1.%2 = n.code AND %1.CurrentBal IS DISTINCT FROM n.bal RETURNING %1.%2")
                        .arg(parties, field, QString::fromLatin1(side.openItemTable)),
                    {run.user, run.now}),
        statusKey);
}

void recomputeStock(AuditRun &run)
{
    run.heading(QStringLiteral("CalStockBal"));
    run.repairs.stockItemsCorrected += reportChanged(
        run,
        run.db.exec(QStringLiteral(
            "UPDATE STOCK SET StockOnHand = n.qty FROM (SELECT s.StockCode AS code, "
            "ROUND(CAST(COALESCE(s.OpeningStock, 0) + COALESCE(m.qty, 0) AS NUMERIC), 9) AS qty FROM STOCK s LEFT JOIN "
            "(SELECT InventoryCode, SUM(Qty) AS qty FROM STOCKJNL GROUP BY InventoryCode) m ON m.InventoryCode = s.StockCode) n "
            "WHERE STOCK.StockCode = n.code AND STOCK.StockOnHand IS DISTINCT FROM n.qty RETURNING STOCK.StockCode")),
        QStringLiteral("RecalStockCode"));
    run.heading(QStringLiteral("CalStockBalCompleted"));
}

namespace {

struct BalanceRow {
    QVariant rowId;
    QString period;
    qint64 current = 0;
    qint64 ytd = 0;
};

QString movementKey(const QString &account, const QString &period)
{
    return account + QChar(u'\x1f') + period;
}

// Every account's and period's net movement in the journal, in one pass over it. Grouped by
// expressions rather than the bare columns, so the journal is read in storage order and sorted:
// following the AccountPeriod index instead would fetch every row's amounts by random access,
// several times slower on a large journal. No code and an empty code are the same key here.
QHash<QString, qint64> journalMovements(Database &db)
{
    QHash<QString, qint64> out;
    SqlResult r = db.exec(QStringLiteral("SELECT COALESCE(AccountCode, ''), COALESCE(Period, ''), "
                                         "SUM(COALESCE(Dr, 0) - COALESCE(Cr, 0)) FROM Jnl "
                                         "GROUP BY COALESCE(AccountCode, ''), COALESCE(Period, '')"));
    while (r.next())
        out.insert(movementKey(r.value(0).toString(), r.value(1).toString()), r.value(2).toLongLong());
    return out;
}

QHash<QString, std::vector<BalanceRow>> balanceRows(Database &db)
{
    QHash<QString, std::vector<BalanceRow>> out;
    SqlResult r = db.exec(QStringLiteral("SELECT _rid, AccountCode, Period, CurrentBal, YTDBal FROM ACBal ORDER BY AccountCode, Period"));
    while (r.next())
        out[r.value(1).toString()].push_back(
            {r.value(0), r.value(2).toString(), r.value(3).toLongLong(), r.value(4).toLongLong()});
    return out;
}

int addMissingBalanceRows(Database &db, int periodCount)
{
    int added = 0;
    for (const QString &period : QStringList{QStringLiteral("00")} + periods::periodCodes(periodCount))
        added += db.exec(QStringLiteral("INSERT INTO ACBal (AccountCode, Period, Budget, LastYear, CurrentBal, YTDBal) "
                                        "SELECT AccountCode, ?, 0, 0, 0, 0 FROM acchart c WHERE NOT EXISTS "
                                        "(SELECT 1 FROM ACBal b WHERE b.AccountCode = c.AccountCode AND b.Period = ?)"),
                         {period, period})
                     .numRowsAffected();
    return added;
}

} // namespace

void recomputeAccounts(AuditRun &run)
{
    run.heading(QStringLiteral("CalAccountCode"));
    Database &db = run.db;
    run.repairs.balanceRowsAdded += addMissingBalanceRows(db, run.periodCount);

    const QHash<QString, qint64> movements = journalMovements(db);
    const QHash<QString, std::vector<BalanceRow>> rows = balanceRows(db);
    struct Account {
        QString code;
        qint64 opening, running;
    };
    std::vector<Account> accounts;
    {
        SqlResult r = db.exec(QStringLiteral("SELECT AccountCode, Opening, CurrentBal FROM acchart ORDER BY AccountCode"));
        while (r.next())
            accounts.push_back({r.value(0).toString(), r.value(1).toLongLong(), r.value(2).toLongLong()});
    }
    // The closing stock account's balances are set by hand, without journal rows.
    const QString rowUpdate = QStringLiteral("UPDATE ACBal SET CurrentBal = ?, YTDBal = ? WHERE _rid = ?");
    for (int i = 0; i < int(accounts.size()); ++i) {
        const Account &a = accounts[size_t(i)];
        run.status(QStringLiteral("RecalAccountCode"), a.code, i + 1, int(accounts.size()));
        if (a.code == run.closingStockAccount)
            continue;
        qint64 running = 0; // 1/10000 units: the fixed-point running total
        for (const BalanceRow &row : rows.value(a.code)) {
            const qint64 current =
                row.period == QLatin1String("00") ? a.opening : movements.value(movementKey(a.code, row.period));
            running += current;
            if (current != row.current || running != row.ytd) {
                db.exec(rowUpdate, {current, running, row.rowId});
                ++run.repairs.balanceRowsCorrected;
            }
        }
        if (running != a.running) {
            db.exec(QStringLiteral("UPDATE acchart SET CurrentBal = ?, ModifiedBy = ?, ModifiedDate = ? WHERE AccountCode = ?"),
                    {running, run.user, run.now, a.code});
            ++run.repairs.runningBalancesCorrected;
        }
    }
    run.heading(QStringLiteral("CalAccountCodeCompleted"));
}

} // namespace auditor
