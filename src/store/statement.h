// One SQL statement on a connection: bound, run, its rows read, then reset for the next run.
// SQLite statements go straight to SQLite's own interface (the write path of every voucher runs
// dozens of them); a server database goes through QtSql.
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <memory>
#include <string>
#include <vector>

class DbError;
struct sqlite3;
struct sqlite3_stmt;

// The error of a failed statement: the database's text, the statement, and what kind of failure.
[[nodiscard]] DbError statementError(const QString &databaseText, const QString &nativeCode, const QString &sql);

class Statement {
public:
    virtual ~Statement() = default;
    // Parameters by position (0 is the first ?) or by name (":name" as in the statement).
    virtual void bind(int index, const QVariant &value) = 0;
    virtual void bind(const QString &name, const QVariant &value) = 0;
    // Runs the statement; throws DbError.
    virtual void exec() = 0;
    virtual bool next() = 0;
    [[nodiscard]] virtual QVariant value(int i) const = 0;
    [[nodiscard]] virtual QSqlRecord record() const = 0;
    [[nodiscard]] virtual int numRowsAffected() const = 0;
    [[nodiscard]] virtual QVariant lastInsertId() const = 0;
    // Ends the run: its rows are gone and a read it held is released.
    virtual void finish() = 0;
};

class QtStatement final : public Statement {
public:
    // Prepared when kept for reuse; otherwise the text is run as it is.
    QtStatement(const QSqlDatabase &db, const QString &sql, const QString &shown, bool forwardOnly, bool prepare);
    void bind(int index, const QVariant &value) override { m_q.bindValue(index, value); }
    void bind(const QString &name, const QVariant &value) override { m_q.bindValue(name, value); }
    void exec() override;
    bool next() override { return m_q.next(); }
    [[nodiscard]] QVariant value(int i) const override { return m_q.value(i); }
    [[nodiscard]] QSqlRecord record() const override { return m_q.record(); }
    [[nodiscard]] int numRowsAffected() const override { return m_q.numRowsAffected(); }
    [[nodiscard]] QVariant lastInsertId() const override { return m_q.lastInsertId(); }
    void finish() override { m_q.finish(); }

private:
    [[noreturn]] void fail() const;
    QSqlQuery m_q;
    QString m_sql, m_shown;
    bool m_prepared;
};

class SqliteStatement final : public Statement {
public:
    SqliteStatement(sqlite3 *db, const QString &sql, bool keep);
    ~SqliteStatement() override;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;
    void bind(int index, const QVariant &value) override;
    void bind(const QString &name, const QVariant &value) override;
    void exec() override;
    bool next() override;
    [[nodiscard]] QVariant value(int i) const override;
    [[nodiscard]] QSqlRecord record() const override;
    [[nodiscard]] int numRowsAffected() const override { return m_changes; }
    [[nodiscard]] QVariant lastInsertId() const override { return m_lastId; }
    void finish() override;

private:
    [[noreturn]] void fail(int code);
    int bindText(int parameter, const QString &text);
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_sql;
    bool m_rowWaiting = false; // the first row, stepped to by exec, not yet handed out
    bool m_onRow = false;
    int m_changes = 0;
    qint64 m_lastId = 0;
    std::vector<std::string> m_texts; // what the text parameters are bound to
};
