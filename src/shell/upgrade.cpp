#include "shell/upgrade.h"

#include "books/documentnumbers.h"
#include "maintenance/safetycopy.h"
#include "store/database.h"
#include "store/dataset.h"
#include "store/installer.h"
#include "store/session.h"

namespace {

QString quotedTable(Database &db, QStringView name)
{
    return Database::quote(db.table(name).sqlName);
}

// The documents whose discount rates their stock-journal lines take, in the order the old
// program converted them: where numbers are shared, the last document type wins.
const QStringList discountDocuments = {QStringLiteral("Invoice.DB"), QStringLiteral("SR.db"),
                                       QStringLiteral("purchase.DB"), QStringLiteral("VR.db")};

} // namespace

bool isOldDataVersion(const QString &ver)
{
    return ver.toUtf8() <= QByteArray(OldDataVersion);
}

QString storedDataVersion(Database &db)
{
    const TableDef &company = db.table(u"company.db");
    if (!db.tableExists(company))
        return {};
    SqlResult r = db.exec(QStringLiteral("SELECT \"Ver\" FROM %1 ORDER BY \"CoCode\", %2 LIMIT 1")
                              .arg(Database::quote(company.sqlName), Database::quote(QString::fromLatin1(Database::RowId))));
    return r.next() ? r.value(0).toString() : QString();
}

QString backUpBeforeUpgrade(Database &db, int keep)
{
    return takeSafetyCopy(db, QStringLiteral("tamrik"), keep);
}

QString UpgradeData(Database &db, const UpgradeProgress &progress)
{
    const QString backup = db.presentTables().isEmpty() ? QString() : backUpBeforeUpgrade(db);
    installTables(db, &db.catalogue(), progress);
    return backup;
}

void CopyTotalDiscountToStockJnl(Database &db, const UpgradeProgress &progress)
{
    const int steps = int(discountDocuments.size()) + 1;
    const QString jnl = quotedTable(db, u"Stockjnl.DB");
    Transaction tx(db);
    for (int i = 0; i < discountDocuments.size(); ++i) {
        if (progress)
            progress(i, steps, discountDocuments[i]);
        const QString doc = quotedTable(db, discountDocuments[i]);
        db.exec(QStringLiteral("UPDATE %1 SET"
                               " \"TotalDisRate1\" = (SELECT d.\"DiscountRate\" FROM %2 d WHERE d.\"InvoiceNo\" = %1.\"BillNo\"),"
                               " \"TotalDisRate2\" = (SELECT d.\"DiscountRate2\" FROM %2 d WHERE d.\"InvoiceNo\" = %1.\"BillNo\")"
                               " WHERE \"BillNo\" IN (SELECT \"InvoiceNo\" FROM %2)")
                    .arg(jnl, doc));
    }
    if (progress)
        progress(steps - 1, steps, db.table(u"Stock.DB").fileName);
    db.exec(QStringLiteral("UPDATE %1 SET \"QtyPerLargeUnit\" = 1 WHERE \"QtyPerLargeUnit\" IS NULL OR \"QtyPerLargeUnit\" = 0")
                .arg(quotedTable(db, u"Stock.DB")));
    tx.commit();
}

void stampDataVersion(Database &db, Session &session)
{
    // The program itself edits the company record here, whoever is (or is not yet) logged on.
    struct SystemUpdating {
        Session &s;
        bool before;
        explicit SystemUpdating(Session &session) : s(session), before(session.systemUpdating) { s.systemUpdating = true; }
        ~SystemUpdating() { s.systemUpdating = before; }
    } updating(session);

    Dataset company(db, u"company.db");
    company.open();
    if (company.isEmpty())
        company.insert();
    else
        company.edit();
    company.setValue(u"Ver", QString::fromLatin1(CurrentDataVersion));
    company.post();
}

UpgradeOutcome upgradeOldVersion(Database &db, Session &session, const UpgradeProgress &progress)
{
    UpgradeOutcome outcome;
    const QString ver = storedDataVersion(db);
    if (!isOldDataVersion(ver))
        return outcome;
    outcome.reason = UpgradeOutcome::Reason::OldVersion;
    outcome.versionBefore = ver;
    outcome.backupFile = UpgradeData(db, progress);
    CopyTotalDiscountToStockJnl(db, progress);
    stampDataVersion(db, session);
    return outcome;
}

UpgradeOutcome upgradeOnOpening(Database &db, Session &session, bool folderExisted, const UpgradeProgress &progress)
{
    UpgradeOutcome outcome;
    if (!folderExisted)
        outcome.reason = UpgradeOutcome::Reason::FolderCreated;
    else if (db.presentTables().size() < 3)
        outcome.reason = UpgradeOutcome::Reason::NewFolder;
    else
        return upgradeOldVersion(db, session, progress);
    outcome.backupFile = UpgradeData(db, progress);
    // New books hold the counter record from the start, so every series numbers from its first value.
    documentnumbers::createCounterRecord(db, session);
    return outcome;
}
