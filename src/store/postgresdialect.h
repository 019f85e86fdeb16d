// PostgreSQL: the books of one company in one schema of a server database, so that several
// workstations share them. Values keep the forms the SQLite books have (money and integers as
// 64-bit integers, logicals as 0/1, dates and times as ISO text), and text compares by code
// point whatever the server's locale, so rows come in the same key order on both. Table and
// field names are stored in lower case and every quoted name of a statement is lowered, so
// that names match whatever their case and whether quoted or not, as they do in SQLite.
#pragma once

#include "store/database.h"

class PostgresDialect : public SqlDialect {
public:
    QString columnType(const FieldDef &f) const override;
    QString rowIdColumn() const override;
    QStringList tableNames(QSqlDatabase &db) const override;
    QStringList columnNames(QSqlDatabase &db, const QString &table) const override;
    QString beginWrite() const override { return QStringLiteral("BEGIN"); }
    // Writers of one company's books take turns, as on SQLite: every rule that reads and then
    // writes (a counter moved, a missing balance row added) sees no other writer between.
    // Readers never wait.
    QString writeLock() const override;
    QString beginRead() const override { return QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"); }
    QString orderTerm(const QString &quotedColumn, bool ascending) const override
    {
        return quotedColumn + (ascending ? QStringLiteral(" ASC NULLS FIRST") : QStringLiteral(" DESC NULLS LAST"));
    }
    QString insertReturningRid() const override { return QStringLiteral(" RETURNING \"_rid\""); }
    QString rowIdsCopied(const QString &quotedTable) const override;
    bool streamsRows() const override { return false; }
    QString statement(const QString &sql) const override;

    // The purposes of the advisory locks a company's books are held with.
    enum class Lock { Workstations = 7460, Writes = 7461 };
    // The two numbers of an advisory lock, as the arguments of the pg_*advisory_lock functions:
    // its purpose and the schema of the books, so that companies never wait for each other.
    [[nodiscard]] static QString lockKey(Lock purpose);
};
