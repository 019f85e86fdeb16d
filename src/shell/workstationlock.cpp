#include "shell/workstationlock.h"

#include <QDir>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

WorkstationLock::WorkstationLock(const QString &dataFolder)
    : m_path(QDir(dataFolder).filePath(QStringLiteral("NUser.lock")))
{
}

WorkstationLock::~WorkstationLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // releases the lock
}

bool WorkstationLock::open()
{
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
    return ::flock(m_fd, LOCK_SH | LOCK_NB) == 0;
}

bool WorkstationLock::tryExclusive()
{
    if (m_fd < 0 && !open())
        return false;
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
        m_exclusive = true;
        return true;
    }
    // A failed conversion can drop our shared lock: take it again.
    ::flock(m_fd, LOCK_SH | LOCK_NB);
    return false;
}

void WorkstationLock::releaseExclusive()
{
    if (m_fd >= 0 && m_exclusive)
        ::flock(m_fd, LOCK_SH);
    m_exclusive = false;
}
