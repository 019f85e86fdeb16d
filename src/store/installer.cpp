/*
 * Brings the database tables to their catalogue definitions. installTables walks the catalogue's
 * tables and skips those kept in the program folder; it creates a missing table in its own
 * transaction or rebuilds an existing one. A rebuild does its work in one transaction: it creates
 * a fresh table under a temporary name and copies in the row id and every column the old table and
 * the definition share. It then drops the old table, renames the new one into place and only then
 * adds the key and indexes. createTable adds indexes only when building under the real name, so
 * the temporary table gets none.
 */
#include "store/installer.h"

#include "store/catalogue.h"
#include "store/database.h"

namespace {

// The key becomes a unique index named after the table plus "__key", and every further index is
// named after the table plus "__" plus its own name, so the same names come out again after a
// rebuild.
void createIndexes(Database &db, const TableDef &t)
{
    const auto list = [](const QStringList &fields) {
        QStringList q;
        for (const QString &f : fields)
            q << Database::quote(f);
        return q.join(QStringLiteral(", "));
    };
    // A table without key fields gets no key index.
    if (!t.key.isEmpty())
        db.exec(QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                    .arg(Database::quote(t.sqlName + QStringLiteral("__key")), Database::quote(t.sqlName),
                         list(t.key)));
    for (const IndexDef &ix : t.indexes)
        db.exec(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                    .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(),
                         Database::quote(t.sqlName + QStringLiteral("__") + ix.name), Database::quote(t.sqlName),
                         list(ix.fields)));
}

void rebuildTable(Database &db, const TableDef &t)
{
    // The columns as stored now; they are matched case-insensitively below, since stored names may
    // differ in case from the definition.
    const QStringList old = db.storedColumns(t);
    const QString tmp = t.sqlName + QStringLiteral("__rebuild");
    QStringList copied;
    // The row id is copied when the old table has one, so each record keeps its row id through the
    // rebuild.
    if (old.contains(QString::fromLatin1(Database::RowId), Qt::CaseInsensitive))
        copied << Database::quote(QString::fromLatin1(Database::RowId));
    for (const FieldDef &f : t.fields)
        if (old.contains(f.name, Qt::CaseInsensitive))
            copied << Database::quote(f.name);

    Transaction tx(db);
    // A leftover table under the temporary name would make the create fail, so it is dropped
    // first.
    db.exec(QStringLiteral("DROP TABLE IF EXISTS ") + Database::quote(tmp));
    createTable(db, t, tmp);
    // With no shared column nothing is copied and the rebuilt table starts empty.
    if (!copied.isEmpty()) {
        const QString cols = copied.join(QStringLiteral(", "));
        // Only shared columns are listed, so fields new to the definition start null and old
        // columns no longer defined vanish with the dropped table.
        db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                    .arg(Database::quote(tmp), cols, Database::quote(t.sqlName)));
        // The dialect may give a statement to run after row ids were inserted explicitly; an empty
        // string means none is needed.
        if (const QString sync = db.dialect().rowIdsCopied(Database::quote(tmp)); !sync.isEmpty())
            db.exec(sync);
    }
    db.exec(QStringLiteral("DROP TABLE ") + Database::quote(t.sqlName));
    db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(Database::quote(tmp), Database::quote(t.sqlName)));
    // Indexes are made after the rename because their names and target are the real table name.
    createIndexes(db, t);
    tx.commit();
}

} // namespace

void createTable(Database &db, const TableDef &t, const QString &sqlName)
{
    // The dialect's row-id column comes first, then one column per field with the dialect's type
    // for it.
    QStringList cols{db.dialect().rowIdColumn()};
    for (const FieldDef &f : t.fields)
        cols << Database::quote(f.name) + u' ' + db.dialect().columnType(f);
    db.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(Database::quote(sqlName), cols.join(QStringLiteral(", "))));
    // Only under the real name; rebuildTable passes the temporary name and adds indexes itself
    // after renaming.
    if (sqlName == t.sqlName)
        createIndexes(db, t);
}

bool installTables(Database &db, const Catalogue *definitions, const InstallProgress &progress)
{
    // No catalogue: nothing is touched and false tells the caller.
    if (!definitions)
        return false;
    const auto &tables = definitions->tables();
    for (int i = 0; i < tables.size(); ++i) {
        const TableDef &t = tables[i];
        if (t.inProgramFolder)
            continue;
        // Position i counts skipped program-folder tables too, so positions can jump: with tables
        // 0 and 1 skipped, the first report is (2, count, name).
        if (progress)
            progress(i, tables.size(), t.fileName);
        if (db.tableExists(t)) {
            rebuildTable(db, t);
        } else {
            Transaction tx(db);
            createTable(db, t, t.sqlName);
            tx.commit();
        }
    }
    return true;
}
