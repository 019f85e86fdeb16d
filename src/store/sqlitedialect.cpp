/*
 * Maps the catalogue's field types onto SQLite column types and reads the schema back through
 * QtSql: the names of the tables, and the column names of one table.
 */
#include "store/sqlitedialect.h"

#include <QSqlQuery>
#include <QSqlRecord>

QString SqliteDialect::columnType(const FieldDef &f) const
{
    // Money, whole numbers, auto-increment and logical fields are all stored as INTEGER; any type
    // not listed here, dates included, is stored as TEXT.
    switch (f.type) {
    case FieldType::Money:
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::AutoInc:
    case FieldType::Logical:
        return QStringLiteral("INTEGER");
    case FieldType::Float:
        return QStringLiteral("REAL");
    case FieldType::Blob:
        return QStringLiteral("BLOB");
    default:
        return QStringLiteral("TEXT");
    }
}

QString SqliteDialect::rowIdColumn() const
{
    // With AUTOINCREMENT, SQLite never hands out the id of a deleted row again, so row ids only
    // grow.
    return QStringLiteral("\"_rid\" INTEGER PRIMARY KEY AUTOINCREMENT");
}

QStringList SqliteDialect::tableNames(QSqlDatabase &db) const
{
    return db.tables(QSql::Tables);
}

QStringList SqliteDialect::columnNames(QSqlDatabase &db, const QString &table) const
{
    QStringList out;
    const QSqlRecord r = db.record(table);
    for (int i = 0; i < r.count(); ++i)
        out << r.fieldName(i);
    return out;
}
