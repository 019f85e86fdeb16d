// SQLite: one file per data folder, WAL journal, immediate write transactions.
#pragma once

#include "store/database.h"

// The SQLite answers to the dialect questions the shared database code asks.
class SqliteDialect : public SqlDialect {
public:
    QString columnType(const FieldDef &f) const override;
    QString rowIdColumn() const override;
    QStringList tableNames(QSqlDatabase &db) const override;
    QStringList columnNames(QSqlDatabase &db, const QString &table) const override;
    // This takes the write lock when the transaction begins, so a second writer is refused at
    // BEGIN rather than partway through its writes.
    QString beginWrite() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    QString orderTerm(const QString &quotedColumn, bool ascending) const override
    {
        // Ascending needs no suffix because ASC is SQL's default order.
        return ascending ? quotedColumn : quotedColumn + QStringLiteral(" DESC");
    }
    QString insertReturningRid() const override { return {}; }
};
