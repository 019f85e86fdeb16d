// Which workstations have the books open. Every running copy holds a shared lock; a command that
// rewrites whole tables asks for the exclusive lock, which only succeeds when no other copy has
// the books open, and keeps it until the command is done so that nobody starts work in the
// middle of it. Books in a data folder are locked through the lock file "NUser.lock" in it; books
// on a PostgreSQL server through an advisory lock of the company's schema, held by the books'
// own connection (so it goes when the program or its connection does).
#pragma once

#include <QString>

class Database;

class WorkstationLock {
public:
    // The lock of the books the database holds; it must outlive the lock.
    explicit WorkstationLock(Database &books);
    ~WorkstationLock();
    WorkstationLock(const WorkstationLock &) = delete;
    WorkstationLock &operator=(const WorkstationLock &) = delete;

    // Takes the shared lock of a running copy; false when the lock cannot be reached (reached()
    // tells) or another copy holds the books exclusively. A new lock file is the owner's and
    // group's only; in a read-only folder an existing one is locked through a read-only handle.
    bool open();
    // Whether the lock itself could be reached: the lock file opened, or the server's lock.
    [[nodiscard]] bool reached() const { return m_server || m_fd >= 0; }
    // The exclusive test: true and held exclusively when no other copy has the books open;
    // false (and still shared) otherwise.
    bool tryExclusive();
    // Back to shared after an exclusive command.
    void releaseExclusive();
    [[nodiscard]] bool isExclusive() const { return m_exclusive; }

private:
    // Runs one of the pg_*advisory_lock functions on the books' schema; its answer.
    bool serverLock(const char *function);

    Database &m_books;
    bool m_server;
    QString m_path; // the lock file, for books in a folder
    int m_fd = -1;
    bool m_shared = false;
    bool m_exclusive = false;
};
