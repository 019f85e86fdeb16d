// How a backup or a restore ended, and what the user is told. The numbers are those the old
// program's archive engine gave for the same outcomes, so the messages stay those users know.
#pragma once

#include "store/prompter.h"

#include <QString>

enum class ArchiveResult {
    Cancelled = -1,      // the first disk prompt was answered Cancel: nothing done, nothing said
    Done = 0,
    EmptyArchive = 50,   // the archive holds no books
    NoZipFile = 100,     // no archive in the folder
    Corrupted = 110,     // a volume cut short, the archive's directory or data damaged
    DiskFull = 150,
    Aborted = 190,       // Abort, or Cancel at a later disk prompt
    TestFailed = 200,    // the books inside do not open or fail their integrity check
    DosError = 400,      // a file could not be read or written
    WrongDisk = 420,     // a volume is missing
    WrongPassword = 1000, // the old engine skipped such files; the books are refused instead
    ForeignBooks = 1001,  // the books inside are not complete books of this program
    VolumeTooSmall = 1002 // a volume size below the floor: refused before anything is written
};

enum class ArchiveDirection { Backup, Restore };

// The message for an outcome (empty for Cancelled); `detail` fills the message's placeholder:
// the folder, the missing disk's number, the file system's reason, what is foreign about the
// books or the smallest volume size.
[[nodiscard]] Message archiveMessage(ArchiveResult result, ArchiveDirection direction, const QString &detail = {});
