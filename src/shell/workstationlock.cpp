#include "shell/workstationlock.h"

#include <QDir>
#include <fcntl.h>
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
    if (m_fd < 0)
        m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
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
