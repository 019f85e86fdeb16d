// The database of one data folder: a connection, its SQL dialect and the table catalogue.
// SQLite is the embedded default; the dialect is the one seam a server database fills in.
// All SQL is parameterised; table and field names come only from the catalogue.
#pragma once

#include "store/catalogue.h"
#include "store/statement.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QSqlRecord>
#include <QVariantList>
#include <QHash>
#include <any>
#include <optional>
#include <tuple>
#include <map>
#include <unordered_map>
#include <functional>
#include <memory>
#include <stdexcept>

class DbError : public std::runtime_error {
public:
    enum class Kind { DuplicateKey, Locked, Missing, ReadOnly, Other };
    DbError(Kind kind, const QString &text, bool mayRetry = false)
        : std::runtime_error(text.toStdString()), m_kind(kind), m_mayRetry(mayRetry)
    {
    }
    [[nodiscard]] Kind kind() const { return m_kind; }
    // The server ended the transaction for a serialisation failure or a deadlock: the same write,
    // run again from its start, may well succeed.
    [[nodiscard]] bool mayRetry() const { return m_mayRetry; }

private:
    Kind m_kind;
    bool m_mayRetry;
};

// The result of a statement: its rows and the number of rows it touched. A reused prepared
// statement is reset when its result goes out of scope, which also ends its read snapshot.
class SqlResult {
public:
    explicit SqlResult(Statement *reused) : m_s(reused) {}
    explicit SqlResult(std::unique_ptr<Statement> owned) : m_owned(std::move(owned)), m_s(m_owned.get()) {}
    SqlResult(SqlResult &&o) noexcept : m_owned(std::move(o.m_owned)), m_s(o.m_s) { o.m_s = nullptr; }
    SqlResult &operator=(SqlResult &&) = delete;
    ~SqlResult()
    {
        if (m_s && !m_owned)
            m_s->finish();
    }

    bool next() { return m_s->next(); }
    [[nodiscard]] QVariant value(int i) const { return m_s->value(i); }
    [[nodiscard]] QSqlRecord record() const { return m_s->record(); }
    [[nodiscard]] int numRowsAffected() const { return m_s->numRowsAffected(); }
    [[nodiscard]] QVariant lastInsertId() const { return m_s->lastInsertId(); }

private:
    std::unique_ptr<Statement> m_owned;
    Statement *m_s;
};

// What differs between database products: column types, table listing, write transactions.
class SqlDialect {
public:
    virtual ~SqlDialect() = default;
    [[nodiscard]] virtual QString columnType(const FieldDef &f) const = 0;
    [[nodiscard]] virtual QString rowIdColumn() const = 0;      // the hidden identity column's DDL
    [[nodiscard]] virtual QStringList tableNames(QSqlDatabase &db) const = 0;
    [[nodiscard]] virtual QStringList columnNames(QSqlDatabase &db, const QString &table) const = 0;
    [[nodiscard]] virtual QString beginWrite() const = 0;
    // Run right after beginWrite: the statement that makes write transactions of the same books
    // wait for each other, as one writer at a time; empty when beginWrite does so itself.
    [[nodiscard]] virtual QString writeLock() const { return {}; }
    // Starts a transaction that reads the committed books as of one moment and writes nothing.
    [[nodiscard]] virtual QString beginRead() const { return QStringLiteral("BEGIN"); }
    // An ORDER BY term in which empty values come first, as in key order.
    [[nodiscard]] virtual QString orderTerm(const QString &quotedColumn, bool ascending) const = 0;
    // Appended to an INSERT to return the new row id; empty when lastInsertId() serves.
    [[nodiscard]] virtual QString insertReturningRid() const = 0;
    // The statement to run after rows were copied into a table with their row ids, so that new
    // rows take ids above them; empty when the database keeps track by itself.
    [[nodiscard]] virtual QString rowIdsCopied(const QString & /*quotedTable*/) const { return {}; }
    // Whether a result may be read row by row from the server while other statements run on the
    // same connection; otherwise each result is fetched whole.
    [[nodiscard]] virtual bool streamsRows() const { return true; }
    // A statement as this database is to run it.
    [[nodiscard]] virtual QString statement(const QString &sql) const { return sql; }
};

class Database {
public:
    // The hidden identity column every table carries; it orders rows of equal key and names a row.
    static constexpr const char *RowId = "_rid";

    enum class Access { ReadWrite, ReadOnly };

    // Opens the database file "tamrik.sqlite" of a data folder. For writing, a missing folder or
    // file is created, for the owner and group only; read only, the file must be there, and every
    // write fails with DbError ReadOnly.
    static std::unique_ptr<Database> openFolder(const QString &folder, std::shared_ptr<const Catalogue> catalogue,
                                                Access access = Access::ReadWrite);
    // Opens the books of one company on a PostgreSQL server:
    // postgresql://user@host[:port]/database?schema=company[&host=/socket/folder][&sslmode=...].
    // For writing, a missing schema is created; read only, it must be there. The password comes
    // from where PostgreSQL's own tools take it (the password file, PGPASSWORD), never the URL.
    static std::unique_ptr<Database> openUrl(const QString &url, std::shared_ptr<const Catalogue> catalogue,
                                             Access access = Access::ReadWrite);
    // Whether a data argument names a server database rather than a folder.
    [[nodiscard]] static bool isServerUrl(const QString &data);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    [[nodiscard]] const Catalogue &catalogue() const { return *m_catalogue; }
    [[nodiscard]] std::shared_ptr<const Catalogue> sharedCatalogue() const { return m_catalogue; }
    [[nodiscard]] const SqlDialect &dialect() const { return *m_dialect; }
    [[nodiscard]] const QString &location() const { return m_location; }
    [[nodiscard]] bool isReadOnly() const { return m_readOnly; }
    // Whether the books are on a database server rather than in a data folder.
    [[nodiscard]] bool onServer() const { return isServerUrl(m_location); }

    // Resolves a table name the way the program writes it; throws CatalogueError when unknown.
    [[nodiscard]] const TableDef &table(QStringView name) const { return m_catalogue->table(name); }
    // A quoted SQL identifier.
    [[nodiscard]] static QString quote(const QString &identifier);

    // Runs a statement with positional (?) or named (:name) parameters; throws DbError.
    // Statements with parameters are prepared once per connection and reused: read the result
    // before the same statement runs again. One without parameters is prepared for this run only.
    SqlResult exec(const QString &sql, const QVariantList &params = {});
    SqlResult exec(const QString &sql, const QVariantMap &named);
    // Runs a statement that comes again and again (a small table read for every voucher),
    // prepared once and kept like those with parameters even when it has none.
    SqlResult execKept(const QString &sql, const QVariantList &params = {});

    // Catalogue tables present in the database, by their file names.
    [[nodiscard]] QStringList presentTables();
    [[nodiscard]] bool tableExists(const TableDef &t);
    [[nodiscard]] QStringList storedColumns(const TableDef &t);
    void emptyTable(QStringView name);

    // Transactions nest: only the outermost begin/commit reach the database.
    void begin();
    // A transaction that only reads, all its statements seeing the same committed books; ended
    // by rollback (or commit). Nests like begin.
    void beginRead();
    void commit();
    void rollback();
    [[nodiscard]] bool inTransaction() const { return m_depth > 0; }
    // Runs a write in a transaction of its own and commits it. When the server ends it with a
    // serialisation failure or a deadlock, the write runs again from its start after a short
    // random pause, up to WriteAttempts times in all; then the failure is reported plainly
    // (DbError Locked). Inside an open transaction the write runs once, within it.
    static constexpr int WriteAttempts = 5;
    void writeTransaction(const std::function<void()> &write);
    // Counts the writing statements of this connection: rows read ahead before a write are stale.
    [[nodiscard]] quint64 generation() const { return m_generation; }

    // SQL text built from the catalogue once per connection (the statements written for every
    // row): `purpose` (a literal naming the caller's statement) and `variant` tell apart the
    // statements of one table, `make` builds it the first time. Passing the same text again also
    // finds its prepared statement without reading it through.
    template <class Make>
    const QString &madeSql(const TableDef &table, const char *purpose, quint64 variant, Make make)
    {
        auto [it, added] = m_madeSql.try_emplace({&table, purpose, variant});
        if (added)
            it->second = make();
        return it->second;
    }

    // A read repeated again and again (the periods, the control accounts, whether an account or
    // a number exists): what `build` makes of the rows of the statement `makeSql` builds (once,
    // as madeSql, with its `variant`), run with `params`, is kept until this connection writes
    // `table` or another connection changes the books. A server database has no cheap way to
    // tell, and reads each time.
    template <class T, class MakeSql>
    T keptRead(const TableDef &table, const char *purpose, quint64 variant, MakeSql makeSql,
               const std::function<T(SqlResult &)> &build, const QVariantList &params = {})
    {
        const QString &sql = madeSql(table, purpose, variant, makeSql);
        KeptReads &kept = m_keptReads[&sql];
        const ChangeMarks now = changeMarks(table);
        if (!now.comparable || !(kept.marks == now)) {
            kept.values.clear(); // all read before the change
            kept.marks = now;
        }
        QString key;
        for (const QVariant &p : params)
            key += p.toString() + u'\x1f';
        auto it = now.comparable ? kept.values.find(key) : kept.values.end();
        if (it == kept.values.end()) {
            SqlResult rows = execKept(sql, params);
            T value = build(rows);
            if (!now.comparable)
                return value;
            it = kept.values.emplace(std::move(key), std::move(value)).first;
        }
        return std::any_cast<const T &>(it->second);
    }

private:
    Database(QSqlDatabase db, std::unique_ptr<SqlDialect> dialect, std::shared_ptr<const Catalogue> cat,
             QString location, bool readOnly);
    // A statement for this connection: kept ones are prepared to be run again and again.
    [[nodiscard]] std::unique_ptr<Statement> newStatement(const QString &sql, bool keep) const;
    // Runs a statement that returns nothing and has no parameters (transaction control).
    void run(const QString &sql);
    void start(const QString &beginStatement);
    struct Kept {
        std::unique_ptr<Statement> statement;
        bool reads;
        const TableDef *writes; // the table it writes; null when it may write any
    };
    Kept &prepared(const QString &sql);
    [[nodiscard]] const TableDef *writtenTable(const QString &sql) const;
    void noteWrite(const TableDef *table);
    struct ChangeMarks {
        bool comparable = false;
        qint64 dataVersion = 0;
        quint64 tableWrites = 0, allWrites = 0;
        bool operator==(const ChangeMarks &) const = default;
    };
    [[nodiscard]] ChangeMarks changeMarks(const TableDef &table);
    struct KeptReads {
        ChangeMarks marks;
        std::unordered_map<QString, std::any> values; // by their parameters
    };

    QSqlDatabase m_db;
    QString m_connectionName;
    std::unique_ptr<SqlDialect> m_dialect;
    std::shared_ptr<const Catalogue> m_catalogue;
    QString m_location;
    bool m_readOnly = false;
    int m_depth = 0;
    quint64 m_generation = 0;
    sqlite3 *m_sqlite = nullptr; // the connection's own handle, when the books are SQLite's
    std::unordered_map<QString, Kept> m_statements;
    // The same statements by where their text lies: a text kept in m_statements cannot move or
    // change, so its address and length name it.
    std::map<std::pair<const QChar *, qsizetype>, Kept *> m_statementsByText;
    std::map<std::tuple<const TableDef *, const char *, quint64>, QString> m_madeSql;
    // Writes of this connection by table, and those that may have written any table.
    QHash<const TableDef *, quint64> m_tableWrites;
    quint64 m_allWrites = 0;
    // Other connections' commits, as SQLite counts them; read once per transaction, in which
    // nobody else's commit can show.
    std::optional<qint64> m_dataVersion;
    std::unordered_map<const QString *, KeptReads> m_keptReads; // by their made SQL text
};

// Rolls back unless committed: a write that leaves scope early leaves nothing behind.
class Transaction {
public:
    explicit Transaction(Database &db) : m_db(db) { m_db.begin(); }
    ~Transaction()
    {
        if (!m_done)
            m_db.rollback();
    }
    void commit()
    {
        m_db.commit();
        m_done = true;
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Database &m_db;
    bool m_done = false;
};
