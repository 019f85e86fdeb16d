#include "maintenance/booksshape.h"

#include "store/database.h"

#include <QHash>

namespace {

// Declared type by lower-case field name; the primary key's with " PRIMARY KEY".
using Columns = QHash<QString, QString>;

QHash<QString, QString> tablesOf(Database &db, const QString &schema)
{
    QHash<QString, QString> tables; // the stored name by its lower-case name
    SqlResult r = db.exec(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table'"
                                         " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")
                              .arg(Database::quote(schema)));
    while (r.next())
        tables.insert(r.value(0).toString().toLower(), r.value(0).toString());
    return tables;
}

Columns columnsOf(Database &db, const QString &schema, const QString &table)
{
    Columns columns;
    SqlResult r = db.exec(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?, ?)"), {table, schema});
    while (r.next())
        columns.insert(r.value(0).toString().toLower(),
                       r.value(1).toString() + (r.value(2).toInt() > 0 ? QStringLiteral(" PRIMARY KEY") : QString()));
    return columns;
}

QString fieldProblem(const TableDef &t, const Columns &stored, const SqlDialect &dialect)
{
    const QString rowId = QString::fromLatin1(Database::RowId);
    // The row ids name the rows, and new rows take the next one.
    if (stored.value(rowId).compare(QStringLiteral("INTEGER PRIMARY KEY"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("the table %1 has no row ids").arg(t.fileName);
    for (const FieldDef &f : t.fields) {
        const auto found = stored.constFind(f.name.toLower());
        if (found == stored.constEnd())
            return QStringLiteral("the field %1 of the table %2 is missing").arg(f.name, t.fileName);
        if (const QString type = dialect.columnType(f); found->compare(type, Qt::CaseInsensitive) != 0)
            return QStringLiteral("the field %1 of the table %2 is %3, not %4")
                .arg(f.name, t.fileName, found->isEmpty() ? QStringLiteral("untyped") : *found, type);
    }
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it)
        if (it.key() != rowId && t.fieldIndex(it.key()) < 0)
            return QStringLiteral("the table %1 has a field %2 the table definitions do not know").arg(t.fileName, it.key());
    return {};
}

} // namespace

QString booksShapeProblem(Database &db, const QString &schema)
{
    QHash<QString, QString> stored = tablesOf(db, schema);
    for (const TableDef &t : db.catalogue().tables()) {
        if (t.inProgramFolder)
            continue;
        const QString name = stored.take(t.sqlName.toLower());
        if (name.isEmpty())
            return QStringLiteral("the table %1 is missing").arg(t.fileName);
        if (const QString problem = fieldProblem(t, columnsOf(db, schema, name), db.dialect()); !problem.isEmpty())
            return problem;
    }
    if (!stored.isEmpty())
        return QStringLiteral("the table %1 is not one of the books' tables").arg(stored.begin().value());
    return {};
}
