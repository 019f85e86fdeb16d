/*
 * Opens the books either as the SQLite file of a data folder or as a PostgreSQL schema, and runs
 * all their SQL through one Database object. openFolder and openUrl set up a uniquely named Qt
 * connection, wrap it with the matching dialect and run the session setup statements. Statements
 * with parameters are prepared once and found again by their text. Each write bumps counters that
 * changeMarks combines with SQLite's data_version, so that keptRead in the header can tell whether
 * a cached read still holds. Transactions nest on a depth counter, and only the outermost begin,
 * commit or rollback reaches the database.
 */
#include "store/database.h"

#include "store/postgresdialect.h"
#include "store/privatefiles.h"
#include "store/sqlitedialect.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <QUrlQuery>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <sqlite3.h>

namespace {

// Numbers the Qt connection names "tamrik-0", "tamrik-1" and so on, because addDatabase replaces
// any connection of the same name; it is atomic because openFolder and openUrl may run on
// different threads.
QAtomicInt connectionCounter;

// The database file of new books, made before SQLite opens it so that it, and the WAL and
// shared-memory files SQLite gives the same permissions, are the owner's and group's only.
void createPrivateFile(const QString &path)
{
    // NewOnly makes the open fail on a file that already exists, so an existing book is never
    // truncated; a failed open or a failed makePrivateFile both throw.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || !makePrivateFile(path))
        throw DbError(DbError::Kind::Other, QStringLiteral("Cannot create the database %1: %2").arg(path, file.errorString()));
}

} // namespace

std::unique_ptr<Database> Database::openFolder(const QString &folder, std::shared_ptr<const Catalogue> catalogue,
                                               Access access)
{
    const bool readOnly = access == Access::ReadOnly;
    const QString file = QDir(folder).filePath(QStringLiteral("tamrik.sqlite"));
    // Read-only access never creates anything, and the missing file is reported as Kind ReadOnly
    // rather than Other.
    if (readOnly && !QFileInfo::exists(file))
        throw DbError(DbError::Kind::ReadOnly, QStringLiteral("The read-only folder %1 holds no books").arg(folder));
    if (!readOnly) {
        if (!makePrivateFolder(folder))
            throw DbError(DbError::Kind::Other, QStringLiteral("Cannot create the data folder %1").arg(folder));
        if (!QFileInfo::exists(file))
            createPrivateFile(file);
    }
    const QString name = QStringLiteral("tamrik-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    // Read-only books in WAL mode need the shared-memory file a writer keeps. Without one nobody
    // is writing them, and SQLite may read the file as it lies, without that file.
    const bool immutable = readOnly && !QFileInfo::exists(file + QStringLiteral("-shm"));
    // The immutable flag is only understood in URI form: the path becomes a fully encoded file:
    // URL, and QSQLITE_OPEN_URI below tells the driver to parse it.
    db.setDatabaseName(immutable ? QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1")
                                 : file);
    db.setConnectOptions(!readOnly   ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000")
                         : immutable ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000;QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI")
                                     : QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000;QSQLITE_OPEN_READONLY"));
    // On failure the local handle is dropped before removeDatabase, so no live copy of the
    // connection remains when its name is freed for reuse.
    if (!db.open()) {
        const QString why = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw DbError(DbError::Kind::Other, QStringLiteral("Cannot open the data folder %1: %2").arg(folder, why));
    }
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<Database> d(new Database(db, std::make_unique<SqliteDialect>(), std::move(catalogue), folder, readOnly));
    if (!readOnly) { // a read-only connection takes the journal mode the books have
        // WAL mode is stored in the file itself, so later read-only opens find the books in WAL
        // mode without setting it.
        d->exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        d->exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    }
    return d;
}

bool Database::isServerUrl(const QString &data)
{
    return data.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
           || data.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

std::unique_ptr<Database> Database::openUrl(const QString &url, std::shared_ptr<const Catalogue> catalogue,
                                            Access access)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || !isServerUrl(url))
        throw DbError(DbError::Kind::Other, QStringLiteral("%1 is not a postgresql:// address").arg(url));
    // The password is refused outright, so it never reaches the connection settings or any error
    // text.
    if (!parsed.password().isEmpty())
        throw DbError(DbError::Kind::Other,
                      QStringLiteral("Give the database password in the PostgreSQL password file or PGPASSWORD, not in the address"));
    QUrlQuery query(parsed);
    // The default "public" applies only when the item is absent: "?schema=" gives an empty name,
    // which is rejected below.
    const QString schema = query.hasQueryItem(QStringLiteral("schema"))
                               ? query.queryItemValue(QStringLiteral("schema"), QUrl::FullyDecoded)
                               : QStringLiteral("public");
    // A host query item overrides the host of the address, for example a socket folder, and is
    // taken out so it is not passed on twice.
    const QString socketFolder = query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
    query.removeAllQueryItems(QStringLiteral("schema"));
    query.removeAllQueryItems(QStringLiteral("host"));
    QStringList options; // the rest goes to the client library as it is: sslmode, connect_timeout, ...
    // The remaining items are joined with ';': "?sslmode=require&connect_timeout=5" becomes
    // "sslmode=require;connect_timeout=5".
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
        options << key + u'=' + value;
    if (schema.isEmpty())
        throw DbError(DbError::Kind::Other, QStringLiteral("The address %1 names an empty schema").arg(url));

    const QString name = QStringLiteral("tamrik-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(socketFolder.isEmpty() ? parsed.host(QUrl::FullyDecoded) : socketFolder);
    if (parsed.port() > 0)
        db.setPort(parsed.port());
    // The path "/books" names the database "books".
    db.setDatabaseName(parsed.path(QUrl::FullyDecoded).mid(1));
    db.setUserName(parsed.userName(QUrl::FullyDecoded));
    db.setConnectOptions(options.join(u';'));
    db.setNumericalPrecisionPolicy(QSql::HighPrecision); // sums of money stay exact
    QUrl shown = parsed;
    shown.setPassword({});
    // This location appears in error messages and is kept as the Database location, where onServer
    // tests its scheme.
    const QString location = shown.toString();
    if (!db.open()) {
        const QString why = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw DbError(DbError::Kind::Other, QStringLiteral("Cannot open the database %1: %2").arg(location, why));
    }
    const bool readOnly = access == Access::ReadOnly;
    std::unique_ptr<Database> d(new Database(db, std::make_unique<PostgresDialect>(), std::move(catalogue), location, readOnly));
    const QString quotedSchema = quote(schema);
    d->exec(QStringLiteral("SET client_min_messages TO warning")); // no notices of things already there or not there
    d->exec(QStringLiteral("SET lock_timeout TO '10s'")); // as long as SQLite waits for another writer
    if (readOnly) {
        // The schema must exist before the session is made read-only; otherwise DbError ReadOnly
        // is thrown, as openFolder does for a missing file.
        SqlResult r = d->exec(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = lower(?)"), {schema});
        if (!r.next())
            throw DbError(DbError::Kind::ReadOnly, QStringLiteral("The database %1 holds no books").arg(location));
        // From here on the server itself refuses writes in every transaction of this session.
        d->exec(QStringLiteral("SET default_transaction_read_only = on"));
    } else {
        d->exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + quotedSchema);
    }
    // Set last, so that unqualified table names in all later statements resolve into the company's
    // schema.
    d->exec(QStringLiteral("SET search_path TO ") + quotedSchema);
    return d;
}

Database::Database(QSqlDatabase db, std::unique_ptr<SqlDialect> dialect, std::shared_ptr<const Catalogue> cat,
                   QString location, bool readOnly)
    : m_db(db), m_connectionName(db.connectionName()), m_dialect(std::move(dialect)), m_catalogue(std::move(cat)),
      m_location(std::move(location)), m_readOnly(readOnly)
{
    // Only the QSQLITE driver's handle is a sqlite3*; for PostgreSQL m_sqlite stays null, which
    // sends statements to QtStatement and turns off kept-read caching in changeMarks.
    const QVariant handle = m_db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") == 0)
        m_sqlite = *static_cast<sqlite3 *const *>(handle.constData());
}

// Statements are destroyed before the connection closes, the by-text map first because it points
// into m_statements; m_db is then reset so that removeDatabase finds no copy still in use.
Database::~Database()
{
    if (m_depth > 0)
        rollback();
    m_statementsByText.clear();
    m_statements.clear();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QString Database::quote(const QString &identifier)
{
    return sqlIdentifier(identifier);
}

std::unique_ptr<Statement> Database::newStatement(const QString &sql, bool keep) const
{
    if (m_sqlite)
        return std::make_unique<SqliteStatement>(m_sqlite, sql, keep);
    return std::make_unique<QtStatement>(m_db, m_dialect->statement(sql), sql, m_dialect->streamsRows(), keep);
}

namespace {

// Only these two forms count as reads; any other statement is treated as a write and counted by
// noteWrite.
bool isRead(const QString &sql)
{
    return sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)
           || sql.startsWith(QLatin1String("PRAGMA data_version"), Qt::CaseInsensitive);
}

// The name of the table an INSERT, UPDATE or DELETE writes; empty for any other statement.
QString writtenTableName(const QString &sql)
{
    // For INSERT OR REPLACE INTO "Arunpay" (...) the capture is "Arunpay" with its quotes, which
    // are stripped below.
    static const QRegularExpression target(
        QStringLiteral(R"(^\s*(?:INSERT(?:\s+OR\s+\w+)?\s+INTO|REPLACE\s+INTO|UPDATE(?:\s+OR\s+\w+)?|DELETE\s+FROM)\s+("[^"]+"|[\w.]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = target.match(sql);
    if (!m.hasMatch())
        return {};
    QString name = m.captured(1);
    if (name.startsWith(u'"'))
        name = name.mid(1, name.size() - 2);
    return name;
}

} // namespace

Database::Kept &Database::prepared(const QString &sql)
{
    // QString copies share their buffer, so a key emplaced from a madeSql text has the same
    // constData as that text: passing it again is found here without hashing or comparing its
    // characters.
    if (const auto known = m_statementsByText.find({sql.constData(), sql.size()}); known != m_statementsByText.end())
        return *known->second;
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        const bool reads = isRead(sql);
        // A statement's read or write class and its target table are worked out once, when it is
        // first prepared.
        it = m_statements.emplace(sql, Kept{newStatement(sql, true), reads, reads ? nullptr : writtenTable(sql)}).first;
        m_statementsByText.emplace(std::pair(it->first.constData(), it->first.size()), &it->second);
    }
    return it->second;
}

const TableDef *Database::writtenTable(const QString &sql) const
{
    const QString name = writtenTableName(sql);
    return name.isEmpty() ? nullptr : m_catalogue->find(name);
}

// A write whose table cannot be resolved raises m_allWrites, which is part of every ChangeMarks
// and so voids every kept read.
void Database::noteWrite(const TableDef *table)
{
    ++m_generation;
    if (!table)
        ++m_allWrites;
    else
        ++m_tableWrites[table];
}

Database::ChangeMarks Database::changeMarks(const TableDef &table)
{
    // On a server the marks are never comparable, so keptRead reads every time.
    if (!m_sqlite)
        return {};
    // Inside a transaction, data_version is read only once, because no other connection's commit
    // can show there; start clears it so each new transaction reads it afresh. A missing row gives
    // -1.
    if (!m_dataVersion || m_depth == 0) {
        Statement &s = *prepared(QStringLiteral("PRAGMA data_version")).statement;
        s.exec();
        m_dataVersion = s.next() ? s.value(0).toLongLong() : -1;
        s.finish();
    }
    return {true, *m_dataVersion, m_tableWrites.value(&table), m_allWrites};
}

void Database::run(const QString &sql)
{
    if (!m_sqlite) {
        newStatement(sql, false)->exec();
        return;
    }
    // Transaction statements come with every write: SQLite keeps them prepared.
    Statement &s = *prepared(sql).statement;
    s.exec();
    s.finish();
}

SqlResult Database::exec(const QString &sql, const QVariantList &params)
{
    // The write is counted before it runs, so one that fails still clears the kept reads, which
    // costs only a reread.
    if (params.isEmpty()) { // DDL and one-off statements are not kept
        if (!isRead(sql))
            noteWrite(writtenTable(sql));
        std::unique_ptr<Statement> s = newStatement(sql, false);
        s->exec();
        // The result owns this statement, and SqlResult does not finish owned statements.
        return SqlResult(std::move(s));
    }
    return execKept(sql, params);
}

SqlResult Database::execKept(const QString &sql, const QVariantList &params)
{
    Kept &k = prepared(sql);
    if (!k.reads)
        noteWrite(k.writes);
    // Positions are bound from 0; the result borrows the kept statement, so running the same text
    // again before the result is gone rebinds a statement still being read.
    for (int i = 0; i < params.size(); ++i)
        k.statement->bind(i, params[i]);
    k.statement->exec();
    return SqlResult(k.statement.get());
}

SqlResult Database::exec(const QString &sql, const QVariantMap &named)
{
    Kept &k = prepared(sql);
    if (!k.reads)
        noteWrite(k.writes);
    for (auto it = named.begin(); it != named.end(); ++it)
        k.statement->bind(u':' + it.key(), it.value());
    k.statement->exec();
    return SqlResult(k.statement.get());
}

QStringList Database::presentTables()
{
    QStringList out;
    // Stored tables unknown to the catalogue are dropped; the others are listed by file name, for
    // example "Arunpay.DB".
    const QStringList stored = m_dialect->tableNames(m_db);
    for (const QString &s : stored)
        if (const TableDef *t = m_catalogue->find(s))
            out << t->fileName;
    return out;
}

bool Database::tableExists(const TableDef &t)
{
    const QStringList stored = m_dialect->tableNames(m_db);
    return std::any_of(stored.begin(), stored.end(),
                       [&](const QString &s) { return s.compare(t.sqlName, Qt::CaseInsensitive) == 0; });
}

QStringList Database::storedColumns(const TableDef &t)
{
    return m_dialect->columnNames(m_db, t.sqlName);
}

void Database::emptyTable(QStringView name)
{
    // Going through exec makes the delete count as a write, which clears the kept reads of that
    // table.
    exec(QStringLiteral("DELETE FROM ") + quote(table(name).sqlName));
}

void Database::start(const QString &beginStatement)
{
    // The depth is raised before BEGIN runs; if BEGIN fails it is reset to 0, so no transaction is
    // left counted that never opened.
    if (m_depth++ == 0) {
        m_dataVersion.reset();
        try {
            run(beginStatement);
        } catch (const DbError &) {
            m_depth = 0;
            throw;
        }
    }
}

void Database::begin()
{
    const bool outermost = m_depth == 0;
    start(m_dialect->beginWrite());
    const QString lock = m_dialect->writeLock();
    // The lock is taken only by the outermost begin; if it fails, the transaction just begun is
    // rolled back before the error goes on.
    if (outermost && !lock.isEmpty()) {
        try {
            run(lock);
        } catch (const DbError &) {
            rollback();
            throw;
        }
    }
}

void Database::beginRead()
{
    start(m_dialect->beginRead());
}

void Database::commit()
{
    // Extra commits are ignored, and inner commits only lower the depth.
    if (m_depth <= 0)
        return;
    if (--m_depth == 0) {
        try {
            run(QStringLiteral("COMMIT"));
        } catch (const DbError &) {
            // The depth is set back to 1 because rollback returns early at depth 0, so ROLLBACK
            // really runs.
            m_depth = 1;
            rollback();
            throw;
        }
    }
}

void Database::writeTransaction(const std::function<void()> &write)
{
    // Inside an open transaction there is no retry: running it again from its start would need the
    // outermost transaction to start again.
    if (inTransaction()) {
        write();
        return;
    }
    for (int attempt = 1;; ++attempt) {
        try {
            // When write throws, tx's destructor rolls back before the catch runs, so every
            // attempt starts clean.
            Transaction tx(*this);
            write();
            tx.commit();
            return;
        } catch (const DbError &e) {
            if (!e.mayRetry())
                throw;
            // The fifth retryable failure in a row is reported as Kind Locked, with the server's
            // last message.
            if (attempt == WriteAttempts)
                throw DbError(DbError::Kind::Locked,
                              QStringLiteral("Nothing was stored: other workstations' writes crossed this one %1 times "
                                             "in a row (the server ended it each time: %2). Try again.")
                                  .arg(WriteAttempts)
                                  .arg(QString::fromStdString(e.what())));
        }
        // Writers that crossed once would cross again if they came back together.
        QThread::msleep(QRandomGenerator::global()->bounded(10, 50) * attempt);
    }
}

void Database::rollback()
{
    if (m_depth <= 0)
        return;
    // Any rollback, even an inner one, ends the whole transaction.
    m_depth = 0;
    // Raising m_allWrites voids every kept read, including those filled inside the transaction.
    ++m_allWrites; // what was read inside the transaction may be undone now
    try {
        run(QStringLiteral("ROLLBACK"));
    } catch (const DbError &) {
        // nothing was open any more: a failed COMMIT may have ended the transaction itself
    }
}
