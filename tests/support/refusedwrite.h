// A table that refuses one kind of write with an error, as a full disk or a failing server
// would, until the guard goes: the same fault on SQLite (a trigger raising ABORT) and on
// PostgreSQL (a trigger function raising an exception).
#pragma once

#include <QString>

class Database;

class RefusedWrite {
public:
    // operation: INSERT, UPDATE or DELETE.
    RefusedWrite(Database &db, const QString &table, const QString &operation, const QString &message);
    ~RefusedWrite() { lift(); }
    RefusedWrite(const RefusedWrite &) = delete;
    RefusedWrite &operator=(const RefusedWrite &) = delete;

    // The table takes that write again.
    void lift();

private:
    Database &m_db;
    QString m_table;
    bool m_active = true;
};
