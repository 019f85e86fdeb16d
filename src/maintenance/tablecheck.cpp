#include "maintenance/tablecheck.h"

#include "maintenance/integrity.h"
#include "maintenance/safetycopy.h"
#include "store/database.h"
#include "store/installer.h"

#include <QSqlRecord>
#include <algorithm>

namespace tablecheck {
namespace {

QString rid()
{
    return Database::quote(QString::fromLatin1(Database::RowId));
}

QStringList expectedIndexes(const TableDef &t)
{
    QStringList names;
    if (!t.key.isEmpty())
        names << t.sqlName + QStringLiteral("__key");
    for (const IndexDef &ix : t.indexes)
        names << t.sqlName + QStringLiteral("__") + ix.name;
    return names;
}

QStringList storedIndexes(Database &db, const TableDef &t)
{
    QStringList names;
    SqlResult r = db.exec(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL"),
                          {t.sqlName});
    while (r.next())
        names << r.value(0).toString();
    return names;
}

qint64 recordCount(Database &db, const TableDef &t)
{
    try {
        SqlResult r = db.exec(QStringLiteral("SELECT count(*) FROM main.%1").arg(t.quotedName));
        return r.next() ? r.value(0).toLongLong() : -1;
    } catch (const DbError &) {
        return -1; // unreadable: the data phase says why
    }
}

int recordSize(const TableDef &t)
{
    int size = 0;
    for (const FieldDef &f : t.fields)
        size += f.size > 0 ? f.size : 8;
    return size;
}

struct Findings {
    QStringList problems;      // empty when the table is sound
    bool pagesDamaged = false; // SQLite found its pages or rows damaged
};

// The three phases of one table.
Findings verifyTable(Database &db, const TableDef &t, Observer &observer)
{
    QStringList problems;
    const QStringList columns = db.storedColumns(t);
    observer.phase(Phase::Header, 0, 1);
    for (const FieldDef &f : t.fields)
        if (!columns.contains(f.name, Qt::CaseInsensitive))
            problems << QStringLiteral("field %1 is missing").arg(f.name);
    for (const QString &c : columns)
        if (c.compare(QString::fromLatin1(Database::RowId), Qt::CaseInsensitive) != 0 && t.fieldIndex(c) < 0)
            problems << QStringLiteral("field %1 is not in the table definitions").arg(c);
    observer.phase(Phase::Header, 1, 1);

    const QStringList expected = expectedIndexes(t);
    const QStringList stored = storedIndexes(db, t);
    for (int i = 0; i < expected.size(); ++i) {
        observer.phase(Phase::Index, i, int(expected.size()));
        if (!stored.contains(expected[i], Qt::CaseInsensitive))
            problems << QStringLiteral("index %1 is missing").arg(expected[i]);
    }
    observer.phase(Phase::Index, int(expected.size()), int(expected.size()));

    observer.phase(Phase::Data, 0, 1);
    QStringList data;
    try {
        data = integrityProblems(db, QStringLiteral("main"), t.sqlName);
    } catch (const DbError &e) {
        data << QString::fromUtf8(e.what());
    }
    observer.phase(Phase::Data, 1, 1);
    return {problems + data, !data.isEmpty()};
}

// Copies the rows of [from, to] that can be read into temp.salvage: the whole range at once when
// it reads, else each half, down to single rows (looked up alone: a range would step on into the
// damaged page after its last row).
void salvageRange(Database &db, const TableDef &t, qint64 from, qint64 to)
{
    const QString copy = QStringLiteral("INSERT INTO temp.salvage SELECT * FROM main.%1 WHERE ").arg(t.quotedName);
    try {
        if (from == to)
            db.exec(copy + rid() + QStringLiteral(" = ?"), {from});
        else
            db.exec(copy + rid() + QStringLiteral(" BETWEEN ? AND ?"), {from, to});
        return;
    } catch (const DbError &) {
        if (from == to)
            return; // this row, if there was one, cannot be read
    }
    const qint64 middle = from + (to - from) / 2;
    salvageRange(db, t, from, middle);
    salvageRange(db, t, middle + 1, to);
}

// The highest row id the table ever had, from its row-id counter and its indexes.
qint64 highestRowId(Database &db, const TableDef &t, const QStringList &indexes)
{
    qint64 highest = 0;
    const auto take = [&](const QString &sql, const QVariantList &params) {
        try {
            SqlResult r = db.exec(sql, params);
            if (r.next())
                highest = std::max(highest, r.value(0).toLongLong());
        } catch (const DbError &) {
            // a damaged index names nothing
        }
    };
    take(QStringLiteral("SELECT seq FROM main.sqlite_sequence WHERE name = ?"), {t.sqlName});
    for (const QString &ix : indexes)
        take(QStringLiteral("SELECT max(%1) FROM main.%2 INDEXED BY %3").arg(rid(), t.quotedName, Database::quote(ix)), {});
    return highest;
}

struct Salvage {
    qint64 kept = 0;
    qint64 lost = 0;
    QStringList lostKeys;
};

// Reads what can be read of the table into temp.salvage, and finds the rows its indexes name that
// could not be read.
Salvage salvageTable(Database &db, const TableDef &t)
{
    const QStringList indexes = storedIndexes(db, t);
    db.exec(QStringLiteral("DROP TABLE IF EXISTS temp.salvage"));
    db.exec(QStringLiteral("DROP TABLE IF EXISTS temp.named"));
    db.exec(QStringLiteral("CREATE TEMP TABLE salvage AS SELECT * FROM main.%1 WHERE 0").arg(t.quotedName));
    db.exec(QStringLiteral("CREATE TEMP TABLE named (rid INTEGER PRIMARY KEY)"));
    salvageRange(db, t, 0, std::max<qint64>(highestRowId(db, t, indexes), 1));
    for (const QString &ix : indexes) {
        try {
            db.exec(QStringLiteral("INSERT OR IGNORE INTO temp.named SELECT %1 FROM main.%2 INDEXED BY %3").arg(rid(), t.quotedName, Database::quote(ix)));
        } catch (const DbError &) {
            // a damaged index names nothing
        }
    }
    Salvage s;
    SqlResult kept = db.exec(QStringLiteral("SELECT count(*) FROM temp.salvage"));
    s.kept = kept.next() ? kept.value(0).toLongLong() : 0;
    const QString lostRows = QStringLiteral("SELECT rid FROM temp.named WHERE rid NOT IN (SELECT %1 FROM temp.salvage)").arg(rid());
    SqlResult lost = db.exec(QStringLiteral("SELECT count(*) FROM (%1)").arg(lostRows));
    s.lost = lost.next() ? lost.value(0).toLongLong() : 0;
    if (s.lost > 0 && !t.key.isEmpty()) {
        QStringList keyColumns;
        for (const QString &k : t.key)
            keyColumns << Database::quote(k);
        try {
            SqlResult keys = db.exec(QStringLiteral("SELECT %1 FROM main.%2 INDEXED BY %3 WHERE %4 IN (%5)")
                                         .arg(keyColumns.join(QStringLiteral(", ")), t.quotedName,
                                              Database::quote(t.sqlName + QStringLiteral("__key")), rid(), lostRows));
            while (keys.next()) {
                QStringList values;
                for (int i = 0; i < t.key.size(); ++i)
                    values << keys.value(i).toString();
                s.lostKeys << values.join(u'/');
            }
        } catch (const DbError &) {
            // the key index is damaged too: the count says what was lost
        }
    }
    return s;
}

// Takes a table out of the books whose pages cannot even be freed: its definition goes, its pages
// are left unused until the whole file is written afresh.
void forgetTable(Database &db, const TableDef &t)
{
    db.exec(QStringLiteral("PRAGMA writable_schema = ON"));
    db.exec(QStringLiteral("DELETE FROM main.sqlite_master WHERE tbl_name = ? AND name <> 'sqlite_sequence'"), {t.sqlName});
    db.exec(QStringLiteral("PRAGMA writable_schema = RESET"));
}

// A fresh table made to the definitions, holding the salvaged rows (those with a key taken twice
// once). Damaged pages cannot even be freed (and a failed attempt spoils the transaction): such a
// table is taken out of the books and its pages left unused.
void replaceTable(Database &db, const TableDef &t, bool pagesDamaged)
{
    const QSqlRecord salvaged = db.exec(QStringLiteral("SELECT * FROM temp.salvage WHERE 0")).record();
    QStringList copied;
    for (int i = 0; i < salvaged.count(); ++i)
        if (const QString c = salvaged.fieldName(i); c.compare(QString::fromLatin1(Database::RowId), Qt::CaseInsensitive) == 0 || t.fieldIndex(c) >= 0)
            copied << Database::quote(c);
    Transaction tx(db);
    if (pagesDamaged)
        forgetTable(db, t);
    else
        db.exec(QStringLiteral("DROP TABLE main.%1").arg(t.quotedName));
    createTable(db, t, t.sqlName);
    const QString columns = copied.join(QStringLiteral(", "));
    db.exec(QStringLiteral("INSERT OR IGNORE INTO main.%1 (%2) SELECT %2 FROM temp.salvage ORDER BY %3").arg(t.quotedName, columns, rid()));
    tx.commit();
    db.exec(QStringLiteral("DROP TABLE temp.salvage"));
    db.exec(QStringLiteral("DROP TABLE temp.named"));
}

void announce(Database &db, const TableDef &t, int number, int count, Observer &observer)
{
    observer.table(t.fileName, recordCount(db, t), int(t.fields.size()), recordSize(t), number, count);
    observer.log(Message::byKey(u"Verifying").with(t.fileName));
}

} // namespace

QStringList tablesOfBooks(Database &db)
{
    return db.presentTables();
}

namespace {

// Walks the tables in order, each announced first; a table that cannot be checked or rebuilt is
// logged and skipped (a rebuild that fails leaves it as it was), and answered among the failed.
template <typename Work>
QStringList forEachTable(Database &db, const QStringList &tables, Observer &observer, Work work)
{
    QStringList failed;
    int number = 0;
    for (const QString &name : tables) {
        const TableDef &t = db.table(name);
        announce(db, t, ++number, int(tables.size()), observer);
        try {
            work(t);
        } catch (const DbError &e) {
            observer.log(Message::plain(QStringLiteral("%1: %2").arg(t.fileName, QString::fromUtf8(e.what())), Message::Kind::Error));
            failed << t.fileName;
        }
    }
    return failed;
}

} // namespace

namespace {

// The checks read SQLite's own structures and pages: a server keeps its tables sound itself.
void requireBooksFile(const Database &db)
{
    if (db.onServer())
        throw DbError(DbError::Kind::Other,
                      QStringLiteral("Verify and rebuild check the books file of a data folder; the books on the server %1 "
                                     "are kept sound by the server. To check them here, copy them into a folder "
                                     "(tamrik-cli copy --to FOLDER) and verify that.")
                          .arg(db.location()));
}

} // namespace

VerifyResult verifyAll(Database &db, Observer &observer)
{
    requireBooksFile(db);
    VerifyResult result;
    observer.log(Message::byKey(u"StartVerify"));
    const QStringList tables = tablesOfBooks(db);
    result.tables = int(tables.size());
    const QStringList failed = forEachTable(db, tables, observer, [&](const TableDef &t) {
        const QStringList problems = verifyTable(db, t, observer).problems;
        for (const QString &p : problems)
            observer.log(Message::plain(p));
        observer.log(Message::byKey(u"VerifyingStatus").with(QString::number(problems.size())));
        if (!problems.isEmpty())
            result.damaged << t.fileName;
    });
    result.damaged << failed;
    observer.log(Message::byKey(u"VerifyCompleted"));
    observer.log(summaryLine(result));
    return result;
}

RebuildResult rebuildAll(Database &db, Observer &observer)
{
    requireBooksFile(db);
    RebuildResult result;
    const QStringList tables = tablesOfBooks(db);
    if (tables.isEmpty()) {
        observer.log(Message::plain(QStringLiteral("No qualified tables in the batch to process."), Message::Kind::Warning));
        return result;
    }
    try {
        result.safetyCopy = takeSafetyCopy(db, QStringLiteral("rebuild"));
    } catch (const DbError &) { // damage that stops a copy through SQLite: the file as it lies
        result.safetyCopy = keepDamagedBooks(db, QStringLiteral("rebuild"));
    }
    bool pagesLeftUnused = false;
    result.tables = int(tables.size());
    const QStringList failed = forEachTable(db, tables, observer, [&](const TableDef &t) {
        const Findings found = verifyTable(db, t, observer);
        for (const QString &p : found.problems)
            observer.log(Message::plain(p));
        if (found.problems.isEmpty())
            return;
        result.damaged << t.fileName;
        observer.log(Message::byKey(u"Rebuilding").with(t.fileName));
        observer.phase(Phase::Rebuild, 0, 1);
        const Salvage s = salvageTable(db, t);
        replaceTable(db, t, found.pagesDamaged);
        pagesLeftUnused |= found.pagesDamaged;
        observer.phase(Phase::Rebuild, 1, 1);
        result.rebuilt << t.fileName;
        result.rowsLost += s.lost;
        observer.log(Message::plain(QStringLiteral("%1: %2 rows kept, %3 rows could not be read").arg(t.fileName).arg(s.kept).arg(s.lost)));
        if (!s.lostKeys.isEmpty())
            observer.log(Message::plain(QStringLiteral("%1: lost %2").arg(t.fileName, s.lostKeys.join(QStringLiteral(", ")))));
    });
    // Damage outside the tables (the free pages, pages left by a table taken out): the whole file
    // is written afresh from its tables.
    try {
        if (pagesLeftUnused || !integrityProblems(db).isEmpty()) {
            observer.log(Message::plain(QStringLiteral("Writing the whole file afresh")));
            db.exec(QStringLiteral("VACUUM"));
            result.wholeFile = true;
        }
        for (const QString &p : integrityProblems(db))
            observer.log(Message::plain(p, Message::Kind::Error));
    } catch (const DbError &e) {
        observer.log(Message::plain(QString::fromUtf8(e.what()), Message::Kind::Error));
    }
    for (const QString &name : failed)
        if (!result.damaged.contains(name))
            result.damaged << name;
    observer.log(summaryLine(result));
    return result;
}

QStringList RebuildResult::notRebuilt() const
{
    QStringList left;
    for (const QString &name : damaged)
        if (!rebuilt.contains(name))
            left << name;
    return left;
}

namespace {

QString tableList(const QStringList &names)
{
    return names.join(QStringLiteral(", "));
}

} // namespace

Message summaryLine(const VerifyResult &result)
{
    if (result.damaged.isEmpty())
        return Message::byKey(u"TablesSound").with(QString::number(result.tables));
    return Message::byKey(u"TablesWithProblems", Message::Kind::Warning)
        .with(QString::number(result.damaged.size()))
        .with(QString::number(result.tables))
        .with(tableList(result.damaged));
}

Message summaryLine(const RebuildResult &result)
{
    if (result.damaged.isEmpty())
        return Message::byKey(u"TablesSound").with(QString::number(result.tables));
    const QStringList left = result.notRebuilt();
    const Message m = Message::byKey(left.isEmpty() ? u"TablesRebuilt" : u"TablesNotRebuilt",
                                     left.isEmpty() ? Message::Kind::Information : Message::Kind::Error)
                          .with(QString::number(result.damaged.size()))
                          .with(QString::number(result.tables))
                          .with(QString::number(result.rowsLost));
    return left.isEmpty() ? m : m.with(tableList(left));
}

} // namespace tablecheck
