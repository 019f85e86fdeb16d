/*
 * Runs statements in two ways behind one interface. QtStatement wraps a QSqlQuery. SqliteStatement
 * drives SQLite's prepare, bind, step and reset calls directly. Both report failures as DbError
 * through statementError, which classifies the failure by PostgreSQL SQLSTATE first and then by
 * keywords in the message. SqliteStatement::exec steps once: when the statement has rows, the
 * first row waits for next(); when it has none, the change count and last id are recorded and the
 * statement is reset at once. Binding or running again ends any result still being read.
 */
#include "store/statement.h"

#include "store/database.h"

#include <QDateTime>
#include <QHash>
#include <QSqlError>
#include <QSqlField>
#include <QUuid>
#include <sqlite3.h>

namespace {

// An exact SQLSTATE match decides first. Otherwise the lowercased message is searched for
// keywords, so SQLite's "UNIQUE constraint failed" becomes DuplicateKey and "database is locked"
// becomes Locked.
DbError::Kind classify(const QString &databaseText, const QString &nativeCode)
{
    // PostgreSQL names its errors by SQLSTATE: a key taken, a serialisation failure or deadlock
    // or lock refused, a missing table, a write in a read-only transaction.
    static const QHash<QString, DbError::Kind> sqlStates{
        {QStringLiteral("23505"), DbError::Kind::DuplicateKey}, {QStringLiteral("40001"), DbError::Kind::Locked},
        {QStringLiteral("40P01"), DbError::Kind::Locked},       {QStringLiteral("55P03"), DbError::Kind::Locked},
        {QStringLiteral("42P01"), DbError::Kind::Missing},      {QStringLiteral("25006"), DbError::Kind::ReadOnly}};
    if (const auto it = sqlStates.find(nativeCode); it != sqlStates.end())
        return *it;
    // The native code is appended, so a keyword inside the code counts as well.
    const QString text = databaseText.toLower() + u' ' + nativeCode;
    if (text.contains(QLatin1String("unique")) || text.contains(QLatin1String("duplicate")))
        return DbError::Kind::DuplicateKey;
    if (text.contains(QLatin1String("locked")) || text.contains(QLatin1String("busy")))
        return DbError::Kind::Locked;
    if (text.contains(QLatin1String("no such table")))
        return DbError::Kind::Missing;
    if (text.contains(QLatin1String("readonly")) || text.contains(QLatin1String("read-only")))
        return DbError::Kind::ReadOnly;
    return DbError::Kind::Other;
}

// Which values are stored as NULL: QtSql's own rule, so both paths store the same.
bool isNullValue(const QVariant &v)
{
    // An invalid or null variant binds as NULL. So does a typed empty value: a null QString binds
    // as NULL, while QString("") binds as empty text.
    if (!v.isValid() || v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return !static_cast<const QDateTime *>(v.constData())->isValid();
    case QMetaType::QDate:
        return static_cast<const QDate *>(v.constData())->isNull();
    case QMetaType::QTime:
        return !static_cast<const QTime *>(v.constData())->isValid();
    case QMetaType::QUuid:
        return static_cast<const QUuid *>(v.constData())->isNull();
    default:
        return false;
    }
}

} // namespace

DbError statementError(const QString &databaseText, const QString &nativeCode, const QString &sql)
{
    // Only a serialisation failure or a deadlock is marked retryable; a refused lock (55P03) is
    // classified Locked but is not retried.
    const bool mayRetry = nativeCode == QLatin1String("40001") || nativeCode == QLatin1String("40P01");
    return DbError(classify(databaseText, nativeCode), databaseText + QStringLiteral(" [") + sql + u']', mayRetry);
}

QtStatement::QtStatement(const QSqlDatabase &db, const QString &sql, const QString &shown, bool forwardOnly,
                         bool prepare)
    : m_q(db), m_sql(sql), m_shown(shown), m_prepared(prepare)
{
    m_q.setForwardOnly(forwardOnly);
    // An unprepared statement is sent as text in exec(); a failed prepare throws from the
    // constructor itself.
    if (prepare && !m_q.prepare(sql))
        fail();
}

void QtStatement::exec()
{
    if (!(m_prepared ? m_q.exec() : m_q.exec(m_sql)))
        fail();
}

void QtStatement::fail() const
{
    const QSqlError e = m_q.lastError();
    // The database's own message is preferred, with Qt's text used when the driver gives none; the
    // error carries the shown text, not the executed SQL.
    throw statementError(e.databaseText().isEmpty() ? e.text() : e.databaseText(), e.nativeErrorCode(), m_shown);
}

SqliteStatement::SqliteStatement(sqlite3 *db, const QString &sql, bool keep) : m_db(db), m_sql(sql)
{
    const QByteArray text = sql.toUtf8();
    // With keep, SQLite is told that the statement is long-lived. m_stmt stays null when the
    // prepare fails.
    const int code = sqlite3_prepare_v3(db, text.constData(), int(text.size()), keep ? SQLITE_PREPARE_PERSISTENT : 0,
                                        &m_stmt, nullptr);
    if (code != SQLITE_OK)
        fail(code);
    // Holds one text buffer per parameter: index 0 belongs to SQLite parameter 1.
    m_texts.resize(size_t(sqlite3_bind_parameter_count(m_stmt)));
}

SqliteStatement::~SqliteStatement()
{
    // Finalising a null statement is a no-op in SQLite, so a failed prepare leaves nothing to
    // release.
    sqlite3_finalize(m_stmt);
}

void SqliteStatement::fail(int code)
{
    // The message is read before the reset, so it is the message of the call that failed.
    const QString text = QString::fromUtf8(sqlite3_errmsg(m_db));
    if (m_stmt)
        sqlite3_reset(m_stmt);
    // Clearing both flags makes next() return false until the statement runs again.
    m_rowWaiting = m_onRow = false;
    throw statementError(text, QString::number(code), m_sql);
}

void SqliteStatement::bind(int index, const QVariant &value)
{
    finish(); // a result still being read ends here, as a new run of the statement would end it
    // Callers count parameters from 0; SQLite counts them from 1.
    const int i = index + 1;
    int code = SQLITE_OK;
    if (isNullValue(value)) {
        code = sqlite3_bind_null(m_stmt, i);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            // Every integer width, bool included, binds as a 64-bit integer; true binds as 1.
            code = sqlite3_bind_int64(m_stmt, i, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            code = sqlite3_bind_double(m_stmt, i, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray *b = static_cast<const QByteArray *>(value.constData());
            // With SQLITE_TRANSIENT, SQLite copies the blob now. Text is different: it stays in
            // this statement's own buffers.
            code = sqlite3_bind_blob64(m_stmt, i, b->constData(), sqlite3_uint64(b->size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QString:
            code = bindText(i, *static_cast<const QString *>(value.constData()));
            break;
        default:
            // Date-times are bound as ISO text with milliseconds and times as hh:mm:ss.zzz;
            // anything else, such as a QDate, binds as its QVariant string form.
            code = bindText(i, value.typeId() == QMetaType::QDateTime ? value.toDateTime().toString(Qt::ISODateWithMs)
                               : value.typeId() == QMetaType::QTime   ? value.toTime().toString(u"hh:mm:ss.zzz")
                                                                      : value.toString());
        }
    }
    // A parameter the statement does not have is left alone, as QtSql does.
    if (code != SQLITE_OK && code != SQLITE_RANGE)
        fail(code);
}

// The text is kept in this parameter's own buffer until the parameter is bound again, so SQLite
// need not copy it; the buffer keeps its room from run to run.
int SqliteStatement::bindText(int parameter, const QString &text)
{
    // An out-of-range parameter yields SQLITE_RANGE, which bind() ignores.
    if (parameter < 1 || parameter > int(m_texts.size()))
        return SQLITE_RANGE;
    std::string &utf8 = m_texts[parameter - 1];
    utf8.clear();
    const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *end = p + text.size();
    // ASCII code units are copied straight across as bytes. At the first unit of 0x80 or above the
    // rest is converted as a whole, so for "Café" the "Caf" is copied and "é" becomes two UTF-8
    // bytes.
    for (; p != end && *p < 0x80; ++p)
        utf8.push_back(char(*p));
    if (p != end) // not all ASCII: the rest the general way
        utf8 += QStringView(p, end).toUtf8().toStdString();
    // With SQLITE_STATIC, SQLite keeps the pointer, so this buffer must stay untouched until the
    // parameter is bound again or the statement is finalised.
    return sqlite3_bind_text64(m_stmt, parameter, utf8.data(), utf8.size(), SQLITE_STATIC, SQLITE_UTF8);
}

void SqliteStatement::bind(const QString &name, const QVariant &value)
{
    // The name is looked up as written, colon included. An unknown name gives 0, and the value is
    // then dropped.
    const int i = sqlite3_bind_parameter_index(m_stmt, name.toUtf8().constData());
    // The positional bind adds one again, so i - 1 maps back to this SQLite index.
    if (i > 0)
        bind(i - 1, value);
}

void SqliteStatement::exec()
{
    finish();
    // finish() first resets any pending result, so this step starts a fresh run.
    const int code = sqlite3_step(m_stmt);
    if (code == SQLITE_ROW) {
        // A row-returning run leaves m_changes and m_lastId as they were and keeps the statement
        // open for next().
        m_rowWaiting = true;
        return;
    }
    if (code != SQLITE_DONE)
        fail(code);
    // These are read before the reset, from the run that has just completed.
    m_changes = sqlite3_changes(m_db);
    m_lastId = sqlite3_last_insert_rowid(m_db);
    sqlite3_reset(m_stmt);
}

bool SqliteStatement::next()
{
    // The first call hands out the row that exec() already stepped to.
    if (m_rowWaiting) {
        m_rowWaiting = false;
        m_onRow = true;
        return true;
    }
    // Once the rows have run out, or before any run, this returns false without stepping.
    if (!m_onRow)
        return false;
    const int code = sqlite3_step(m_stmt);
    if (code == SQLITE_ROW)
        return true;
    m_onRow = false;
    // The reset comes before fail() so that, even when stepping fails, the statement can run
    // again.
    sqlite3_reset(m_stmt);
    if (code != SQLITE_DONE)
        fail(code);
    return false;
}

QVariant SqliteStatement::value(int i) const
{
    // Outside a row, every column reads as an invalid QVariant.
    if (!m_onRow)
        return {};
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(m_stmt, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, i);
    case SQLITE_NULL:
        // NULL comes back as a null string-typed value, so isNull() is true while the type is
        // still QString.
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, i)), sqlite3_column_bytes(m_stmt, i));
    default:
        // Text, and any other column type, is read as UTF-8 using the byte length SQLite reports.
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i)),
                                 sqlite3_column_bytes(m_stmt, i));
    }
}

QSqlRecord SqliteStatement::record() const
{
    // The record carries column names only, with no types or values.
    QSqlRecord r;
    const int n = sqlite3_column_count(m_stmt);
    for (int i = 0; i < n; ++i)
        r.append(QSqlField(QString::fromUtf8(sqlite3_column_name(m_stmt, i))));
    return r;
}

void SqliteStatement::finish()
{
    // A reset is issued only when a result is open; the flags are cleared in every case.
    if (m_rowWaiting || m_onRow)
        sqlite3_reset(m_stmt);
    m_rowWaiting = m_onRow = false;
}
