// The books in a password-protected zip archive: one entry, the consistent copy of the database,
// compressed at level 6 and encrypted with AES-256 under the archive password. Reading also takes
// archives encrypted the traditional way.
#pragma once

#include "maintenance/archiveresult.h"

#include <QString>
#include <functional>

// The name of the books inside the archive.
inline const QString BooksEntryName = QStringLiteral("tamrik.sqlite");

// What a long archive operation reports as it goes, and how it is stopped.
struct ArchiveProgress {
    std::function<void(const QString &file, int percent)> report; // may be empty
    std::function<bool()> aborted;                                // may be empty; true stops the work
};

struct ZipOutcome {
    ArchiveResult result = ArchiveResult::Done;
    QString detail;
};

// Writes a new archive holding the database file under BooksEntryName.
ZipOutcome writeBooksArchive(const QString &databaseFile, const QString &archive, const ArchiveProgress &progress);

// Extracts the books of the archive into databaseFile, checking the password and every byte.
// `endMayBeMissing`: an archive without an end is WrongDisk (the next disk) instead of Corrupted;
// `nextDisk` names that disk.
ZipOutcome readBooksArchive(const QString &archive, const QString &databaseFile, const ArchiveProgress &progress,
                            bool endMayBeMissing = false, int nextDisk = 0);
