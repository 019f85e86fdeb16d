// The auditor's link checks (steps 1 to 4): records that stand for another record which is
// gone are removed, records that should stand for one and are missing are written. Each check
// first reads what it will repair, then repairs it.
#include "ledger/auditsteps.h"

#include "store/database.h"

#include <QVariantList>

namespace auditor {

namespace {

struct Found {
    QVariantList rowIds;
    QStringList logged; // what names each record in the log
};

// The rows a query finds: their row id (first column) and what names them (the others, joined by "; ").
Found find(Database &db, const QString &sql, const QVariantList &params = {})
{
    Found out;
    SqlResult r = db.exec(sql, params);
    while (r.next()) {
        out.rowIds << r.value(0);
        QStringList parts;
        for (int i = 1; i < r.record().count(); ++i)
            parts << r.value(i).toString();
        out.logged << parts.join(QStringLiteral("; "));
    }
    return out;
}

// Logs each row found with the repair's key and shows it on the status line.
void logRepairs(AuditRun &run, const Found &found, const QString &statusKey, const QString &repairKey)
{
    for (int i = 0; i < found.logged.size(); ++i) {
        run.status(statusKey, found.logged[i], i + 1, int(found.logged.size()));
        run.repair(repairKey, found.logged[i]);
    }
}

// A journal row's or voucher line's key: the voucher number and the item number.
struct Key {
    QVariant number, item;
};

// The keys the first query finds and the second does not, in key order. With both sides in key
// order the database merges the two key indexes in one pass over each, where looking every row
// up in the other table would search an index once per row. Keys compare as equal also where
// both lack an item number, so the repairs below find their row with IS.
QList<Key> keysWithout(Database &db, const QString &rows, const QString &others)
{
    QList<Key> out;
    for (SqlResult r = db.exec(rows + QStringLiteral(" EXCEPT ") + others + QStringLiteral(" ORDER BY 1, 2")); r.next();)
        out.append({r.value(0), r.value(1)});
    return out;
}

// Shows the key on the status line and logs the repair with the account code the repairing
// statement answered.
void logKeyRepair(AuditRun &run, const Key &key, int index, int count, const QString &repairKey, SqlResult &&repaired)
{
    const QString account = repaired.next() ? repaired.value(0).toString() : QString();
    const QString what = key.number.toString() + QStringLiteral("; ") + account;
    run.status(QStringLiteral("JnlNo"), what, index + 1, count);
    run.repair(repairKey, what);
}

int deleteRows(Database &db, const QString &table, const QVariantList &rowIds)
{
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE _rid = ?").arg(table);
    for (const QVariant &id : rowIds)
        db.exec(sql, {id});
    return int(rowIds.size());
}

} // namespace

void checkOpenings(AuditRun &run, const PartySide &side, const QString &headingKey, const QString &statusKey,
                   const QString &addKey, const QString &completedKey)
{
    const QString opening = QString::fromLatin1(side.openingTable);
    const QString items = QString::fromLatin1(side.openItemTable);
    const QString party = QString::fromLatin1(side.partyField);
    run.heading(headingKey);
    run.subHeading(QStringLiteral("ClientOpening1"));

    // An opening invoice whose number any open item already holds cannot get one of its own.
    const QString withoutItem = QStringLiteral(" FROM %1 o WHERE NOT EXISTS (SELECT 1 FROM %2 u WHERE u.InvoiceNo = o.InvoiceNo)")
                                    .arg(opening, items);
    const Found missing = find(run.db, QStringLiteral("SELECT _rid, InvoiceNo") + withoutItem + QStringLiteral(" ORDER BY InvoiceNo"));
    logRepairs(run, missing, statusKey, addKey);
    if (!missing.rowIds.isEmpty())
        run.db.exec(QStringLiteral("INSERT INTO %1 (InvoiceNo, InvoiceDate, %2, DueDate, ForeignItemTotal, ItemTotal, Paid, "
                                   "ForPaid, CurCode, CurRate, Type, ModifiedBy, ModifiedDate) "
                                   "SELECT InvoiceNo, InvoiceDate, %2, DueDate, ForeignItemTotal, ItemTotal, Paid, ForPaid, "
                                   "CurCode, CurRate, 'Opening', ?, ?")
                            .arg(items, party) +
                        withoutItem,
                    {run.user, run.now});
    run.repairs.openingItemsAdded += int(missing.rowIds.size());

    run.subHeading(QStringLiteral("ClientOpening2"));
    run.subHeading(QStringLiteral("ClientOpening3"));
    const Found orphans = find(run.db, QStringLiteral("SELECT _rid, InvoiceNo FROM %1 u WHERE Type = 'Opening' AND NOT EXISTS "
                                                      "(SELECT 1 FROM %2 o WHERE o.InvoiceNo = u.InvoiceNo) ORDER BY InvoiceNo")
                                           .arg(items, opening));
    logRepairs(run, orphans, statusKey, QStringLiteral("DelArUnPaidInvoice"));
    run.repairs.openingItemsRemoved += deleteRows(run.db, items, orphans.rowIds);

    run.subHeading(QStringLiteral("ClientOpening2"));
    run.heading(completedKey);
}

void checkJournal(AuditRun &run)
{
    Database &db = run.db;
    run.heading(QStringLiteral("JnlGlItem"));
    // Only the transfer vouchers' rows: income and expense vouchers keep their own lines.
    const QList<Key> orphans = keysWithout(db, QStringLiteral("SELECT JnlNo, ItemNo FROM Jnl WHERE VoucherType = 'Gl'"),
                                           QStringLiteral("SELECT VoucherNo, ItemNo FROM glitem"));
    for (int i = 0; i < orphans.size(); ++i)
        logKeyRepair(run, orphans[i], i, int(orphans.size()), QStringLiteral("DelJnlGlItem"),
               db.exec(QStringLiteral("DELETE FROM Jnl WHERE JnlNo IS NOT DISTINCT FROM ? AND ItemNo IS NOT DISTINCT FROM ? "
                                      "RETURNING AccountCode"),
                       {orphans[i].number, orphans[i].item}));
    run.repairs.journalRowsRemoved += int(orphans.size());
    run.heading(QStringLiteral("JnlGlItemCompleted"));

    run.heading(QStringLiteral("GlJnlItem"));
    const QList<Key> missing = keysWithout(db, QStringLiteral("SELECT VoucherNo, ItemNo FROM glitem"),
                                           QStringLiteral("SELECT JnlNo, ItemNo FROM Jnl"));
    for (int i = 0; i < missing.size(); ++i)
        logKeyRepair(run, missing[i], i, int(missing.size()), QStringLiteral("AddGlItem"),
               db.exec(QStringLiteral("INSERT INTO Jnl (JnlNo, ItemNo, JnlDate, AccountCode, Period, Remark, Dr, Cr, "
                                      "VoucherType, Source, ModifiedBy, ModifiedDate) SELECT g.VoucherNo, g.ItemNo, "
                                      "h.VoucherDate, g.AccountCode, g.Period, g.Remark, g.Dr, g.Cr, 'Gl', 'GLTr', ?, ? "
                                      "FROM glitem g LEFT JOIN gl h ON h.VoucherNo = g.VoucherNo "
                                      "WHERE g.VoucherNo IS NOT DISTINCT FROM ? AND g.ItemNo IS NOT DISTINCT FROM ? "
                                      "RETURNING AccountCode"),
                       {run.user, run.now, missing[i].number, missing[i].item}));
    run.repairs.journalRowsAdded += int(missing.size());
    run.heading(QStringLiteral("GlItemJnlCompleted"));
}

void checkStockJournal(AuditRun &run)
{
    run.heading(QStringLiteral("StockJnl"));
    // The document each reason stands for; a reason of the sister products this program does
    // not know is kept, an empty one counts as missing.
    const Found orphans = find(
        run.db,
        QStringLiteral("SELECT _rid, BillNo, InventoryCode FROM STOCKJNL s WHERE NOT CASE Reason "
                       "WHEN 'Invoice' THEN EXISTS (SELECT 1 FROM INVITEM d WHERE d.InvoiceNo = s.BillNo AND d.ItemNo = s.ItemNo) "
                       "WHEN 'Purchase' THEN EXISTS (SELECT 1 FROM PURITEM d WHERE d.InvoiceNo = s.BillNo AND d.ItemNo = s.ItemNo) "
                       "WHEN 'GoodsReceipt' THEN EXISTS (SELECT 1 FROM GRITEM d WHERE d.GoodsReceiptNo = s.BillNo "
                       "AND d.ItemNo = s.ItemNo) "
                       "WHEN 'Adjustment' THEN EXISTS (SELECT 1 FROM STOCKADJ d WHERE d.JnlNo = s.BillNo) "
                       "ELSE COALESCE(Reason, '') <> '' END ORDER BY BillNo, ItemNo, Reason"));
    logRepairs(run, orphans, QStringLiteral("CheckStockJnl"), QStringLiteral("DelStockJnl"));
    run.repairs.stockJournalRowsRemoved += deleteRows(run.db, QStringLiteral("STOCKJNL"), orphans.rowIds);
    run.heading(QStringLiteral("StockJnlCompleted"));
}

} // namespace auditor
