/*
 * Copies each catalogue table not marked as living in the program folder into a freshly installed
 * target, all in one target transaction, then reads both sides again and compares them before
 * committing. A ReadSnapshot holds the source in a single read for both the copy and the
 * comparison. TableStatements reads pages of rows by row id and writes them as batched multi-row
 * inserts. Values pass through portable(), so that integers from either engine compare equal.
 * Column 0 of every row is the row id, which the paging and the error messages rely on.
 */
#include "store/tablecopy.h"

#include "store/catalogue.h"
#include "store/database.h"
#include "store/installer.h"

#include <QVariantList>
#include <algorithm>
#include <limits>

namespace {

// A page shorter than this marks the end of a table.
constexpr int PageRows = 1000;
// Bound parameters per statement: what every SQLite build takes.
constexpr int MaxParameters = 999;
// The first page starts below every possible row id, so it begins at the table's first row.
constexpr qint64 BeforeFirstRow = std::numeric_limits<qint64>::min();

const QString RowIdField = QString::fromLatin1(Database::RowId);

using Rows = QVector<QVariantList>;

// A value as both engines hand it over and take it: integers of every width as 64-bit ones.
QVariant portable(const QVariant &v)
{
    // Both engines' NULLs become the same invalid QVariant. Integers of any width become
    // qlonglong, so an Int from one engine equals a LongLong from the other in compareRows.
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return v.toLongLong();
    default:
        return v;
    }
}

// The reads a copy never leaves: all its pages see the books as of one moment. Inside a
// transaction already, the reads are that transaction's.
class ReadSnapshot {
public:
    // The snapshot begins, and later rolls back, only a read it started itself; rolling back a
    // read-only transaction undoes nothing.
    explicit ReadSnapshot(Database &db) : m_db(db), m_own(!db.inTransaction())
    {
        if (m_own)
            m_db.beginRead();
    }
    ~ReadSnapshot()
    {
        if (m_own)
            m_db.rollback();
    }
    ReadSnapshot(const ReadSnapshot &) = delete;
    ReadSnapshot &operator=(const ReadSnapshot &) = delete;

private:
    Database &m_db;
    bool m_own;
};

// The columns a table is copied with: the row id, then each field of the definition the source
// table has.
QStringList copiedColumns(Database &source, const TableDef &t)
{
    const QStringList stored = source.storedColumns(t);
    // The row id is required, because the paging and the copied ids both depend on it.
    if (!stored.contains(RowIdField, Qt::CaseInsensitive))
        throw DbError(DbError::Kind::Other, QStringLiteral("The table %1 has no row ids and cannot be copied").arg(t.fileName));
    // Fields keep their definition order, and fields missing from the source table are skipped:
    // definition A, B, C over a source holding A and C gives the columns _rid, A, C.
    QStringList columns{RowIdField};
    for (const FieldDef &f : t.fields)
        if (stored.contains(f.name, Qt::CaseInsensitive))
            columns << f.name;
    return columns;
}

QString quotedList(const QStringList &names)
{
    QStringList quoted;
    for (const QString &n : names)
        quoted << Database::quote(n);
    return quoted.join(QStringLiteral(", "));
}

// One table's statements: a page of rows after a row id, and the insert of n rows.
class TableStatements {
public:
    TableStatements(const TableDef &t, const QStringList &columns)
        : m_table(Database::quote(t.sqlName)), m_columns(quotedList(columns)), m_count(int(columns.size()))
    {
        const QString rid = Database::quote(RowIdField);
        // Keyset paging: each page takes the rows above the last id of the previous page, so no
        // offset has to be counted off.
        m_page = QStringLiteral("SELECT %1 FROM %2 WHERE %3 > ? ORDER BY %3 LIMIT %4").arg(m_columns, m_table, rid).arg(PageRows);
    }

    [[nodiscard]] int columnCount() const { return m_count; }

    // The rows after the row id, in row-id order; fewer than a page at the end of the table.
    Rows page(Database &db, qint64 after) const
    {
        Rows rows;
        SqlResult r = db.exec(m_page, {after});
        while (r.next()) {
            QVariantList row;
            row.reserve(m_count);
            for (int i = 0; i < m_count; ++i)
                row << portable(r.value(i));
            rows << row;
        }
        return rows;
    }

    void insert(Database &db, const Rows &rows) const
    {
        // Each INSERT carries as many rows as fit under the parameter limit. With 12 columns that
        // is 83 rows (996 parameters), so a 1000-row page takes 12 statements of 83 rows and a
        // final one of 4.
        const int perStatement = std::max(1, MaxParameters / m_count);
        for (qsizetype from = 0; from < rows.size(); from += perStatement) {
            const int n = int(std::min<qsizetype>(perStatement, rows.size() - from));
            QVariantList params;
            params.reserve(qsizetype(n) * m_count);
            for (qsizetype i = from; i < from + n; ++i)
                params << rows[i];
            db.exec(insertStatement(n), params);
        }
    }

private:
    QString insertStatement(int rows) const
    {
        // One "(?, …)" group is built per row: 3 columns and 2 rows give "(?, ?, ?), (?, ?, ?)".
        QStringList marks(m_count, QStringLiteral("?"));
        const QString one = u'(' + marks.join(QStringLiteral(", ")) + u')';
        QStringList values(rows, one);
        return QStringLiteral("INSERT INTO %1 (%2) VALUES %3").arg(m_table, m_columns, values.join(QStringLiteral(", ")));
    }

    QString m_table;
    QString m_columns;
    int m_count;
    QString m_page;
};

qint64 lastRowId(const Rows &rows)
{
    // The last row's column 0 is its row id. Callers pass only non-empty pages.
    return rows.last().first().toLongLong();
}

qint64 copyRows(Database &source, Database &target, const TableDef &t, const TableStatements &statements)
{
    qint64 copied = 0;
    for (qint64 after = BeforeFirstRow;;) {
        const Rows rows = statements.page(source, after);
        if (rows.isEmpty())
            break;
        try {
            statements.insert(target, rows);
        } catch (const DbError &e) { // say which rows the database refused
            // The error names the table and the first and last row ids of the page the database
            // refused.
            throw DbError(e.kind(), QStringLiteral("The rows of the table %1 with row ids %2 to %3 cannot be copied; nothing was copied: %4")
                                        .arg(t.fileName, rows.first().first().toString(), rows.last().first().toString(),
                                             QString::fromUtf8(e.what())));
        }
        copied += rows.size();
        // A short page ends the loop without another, empty query.
        if (rows.size() < PageRows)
            break;
        after = lastRowId(rows);
    }
    return copied;
}

[[noreturn]] void differs(const TableDef &t, const QString &what)
{
    throw DbError(DbError::Kind::Other,
                  QStringLiteral("The copy of the table %1 differs from the books (%2); nothing was copied").arg(t.fileName, what));
}

// Reads both tables side by side in row-id order and fails at the first difference.
void compareRows(Database &source, Database &target, const TableDef &t, const QStringList &columns,
                 const TableStatements &statements)
{
    // Both sides are paged from the same id, taken from the source's last row, and compared row by
    // row: the row id first, then every copied column.
    for (qint64 after = BeforeFirstRow;;) {
        const Rows a = statements.page(source, after);
        const Rows b = statements.page(target, after);
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
            if (a[i].first() != b[i].first())
                differs(t, QStringLiteral("row id %1 against %2").arg(a[i].first().toString(), b[i].first().toString()));
            for (int c = 1; c < columns.size(); ++c)
                if (a[i][c] != b[i][c])
                    differs(t, QStringLiteral("row id %1, field %2").arg(a[i].first().toString(), columns[c]));
        }
        // When the counts differ, the message names the first row id that has no partner on the
        // other side.
        if (a.size() != b.size())
            differs(t, a.size() > b.size() ? QStringLiteral("rows missing from row id %1").arg(a[b.size()].first().toString())
                                           : QStringLiteral("rows added from row id %1").arg(b[a.size()].first().toString()));
        if (a.size() < PageRows)
            break;
        after = lastRowId(a);
    }
}

struct PlannedTable {
    const TableDef *table;
    QStringList columns; // empty when the source lacks the table
};

} // namespace

TableCopy copyTables(Database &source, Database &target)
{
    // The snapshot is taken before the plan, so the plan's table and column checks read the same
    // moment as the copy.
    const ReadSnapshot snapshot(source);
    QVector<PlannedTable> plan;
    // Tables marked inProgramFolder are left out of both the plan and the result.
    for (const TableDef &t : source.catalogue().tables())
        if (!t.inProgramFolder)
            plan.append({&t, source.tableExists(t) ? copiedColumns(source, t) : QStringList()});

    TableCopy result;
    // Everything from the drops through the comparison happens inside this one transaction; only
    // commit() makes it permanent.
    Transaction tx(target);
    for (const QString &name : target.presentTables())
        target.exec(QStringLiteral("DROP TABLE ") + Database::quote(target.table(name).sqlName));
    // The target's tables are made from the source's catalogue.
    installTables(target, &source.catalogue());
    for (const PlannedTable &p : plan) {
        CopiedTable copied{p.table->fileName, 0};
        if (!p.columns.isEmpty()) {
            copied.rows = copyRows(source, target, *p.table, TableStatements(*p.table, p.columns));
            // The dialect may return a statement to run after explicit row ids have been inserted;
            // an empty text means none is needed.
            if (const QString sync = target.dialect().rowIdsCopied(Database::quote(p.table->sqlName)); !sync.isEmpty())
                target.exec(sync);
        }
        result.rows += copied.rows;
        result.tables << copied;
    }
    // The comparison runs after all tables are written, still under the source snapshot, so both
    // sides show the same moment.
    for (const PlannedTable &p : plan)
        if (!p.columns.isEmpty())
            compareRows(source, target, *p.table, p.columns, TableStatements(*p.table, p.columns));
    // This point is reached only when no copy or comparison has thrown.
    tx.commit();
    return result;
}

bool holdsBooks(Database &db)
{
    // The search stops at the first present table holding a row, probing each table with a
    // single-row query; with no tables present, the result is false.
    for (const QString &name : db.presentTables()) {
        SqlResult r = db.exec(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(Database::quote(db.table(name).sqlName)));
        if (r.next())
            return true;
    }
    return false;
}
