// Which workstations have a data folder open. Every running copy holds a shared lock on the
// lock file "NUser.lock" in the data folder; a command that rewrites whole tables asks for the
// exclusive lock, which only succeeds when no other copy is running on that folder, and keeps
// it until the command is done so that nobody starts work in the middle of it.
#pragma once

#include <QString>

class WorkstationLock {
public:
    explicit WorkstationLock(const QString &dataFolder);
    ~WorkstationLock();
    WorkstationLock(const WorkstationLock &) = delete;
    WorkstationLock &operator=(const WorkstationLock &) = delete;

    // Takes the shared lock of a running copy; false when the file cannot be opened (hasFile()
    // tells) or another copy holds the folder exclusively. A new lock file is the owner's and
    // group's only; in a read-only folder an existing one is locked through a read-only handle.
    bool open();
    [[nodiscard]] bool hasFile() const { return m_fd >= 0; }
    // The exclusive test: true and held exclusively when no other copy has the folder open;
    // false (and still shared) otherwise.
    bool tryExclusive();
    // Back to shared after an exclusive command.
    void releaseExclusive();
    [[nodiscard]] bool isExclusive() const { return m_exclusive; }

private:
    QString m_path;
    int m_fd = -1;
    bool m_exclusive = false;
};
