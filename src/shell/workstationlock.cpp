#include "shell/workstationlock.h"

#include "store/database.h"
#include "store/postgresdialect.h"

#include <QDir>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

WorkstationLock::WorkstationLock(Database &books)
    : m_books(books), m_server(Database::isServerUrl(books.location())),
      m_path(m_server ? QString() : QDir(books.location()).filePath(QStringLiteral("NUser.lock")))
{
}

WorkstationLock::~WorkstationLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // releases the lock
    if (m_server && (m_shared || m_exclusive)) {
        try {
            // Released one hold at a time; whatever is left goes with the connection anyway.
            if (m_exclusive)
                serverLock("pg_advisory_unlock");
            if (m_shared)
                serverLock("pg_advisory_unlock_shared");
        } catch (const DbError &) {
        }
    }
}

bool WorkstationLock::serverLock(const char *function)
{
    SqlResult r = m_books.exec(QStringLiteral("SELECT %1(%2)")
                                   .arg(QLatin1String(function), PostgresDialect::lockKey(PostgresDialect::Lock::Workstations)));
    return r.next() && r.value(0).toBool();
}

bool WorkstationLock::open()
{
    if (m_server) {
        if (!m_shared)
            m_shared = serverLock("pg_try_advisory_lock_shared");
        return m_shared;
    }
    const QByteArray path = QFile::encodeName(m_path);
    if (m_fd < 0) {
        m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0660);
        if (m_fd >= 0 && ::fchmod(m_fd, 0660) != 0) { // past the umask
            ::close(m_fd);
            m_fd = -1;
            return false;
        }
    }
    if (m_fd < 0 && errno == EEXIST)
        m_fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (m_fd < 0)
        m_fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC); // flock needs no write access
    if (m_fd < 0)
        return false;
    m_shared = ::flock(m_fd, LOCK_SH | LOCK_NB) == 0;
    return m_shared;
}

bool WorkstationLock::tryExclusive()
{
    if (m_exclusive)
        return true;
    if (!m_shared && !open())
        return false;
    if (m_server) {
        // A connection's own shared hold does not stand in the way of its exclusive one.
        m_exclusive = serverLock("pg_try_advisory_lock");
        return m_exclusive;
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
        m_exclusive = true;
        return true;
    }
    // A failed conversion can drop our shared lock: take it again.
    m_shared = ::flock(m_fd, LOCK_SH | LOCK_NB) == 0;
    return false;
}

void WorkstationLock::releaseExclusive()
{
    if (!m_exclusive)
        return;
    m_exclusive = false;
    if (!m_server) {
        ::flock(m_fd, LOCK_SH);
        return;
    }
    try {
        serverLock("pg_advisory_unlock");
    } catch (const DbError &) {
        // Called as an exclusive command ends, also on its failure: a connection that cannot
        // answer has lost its locks with it.
    }
}
