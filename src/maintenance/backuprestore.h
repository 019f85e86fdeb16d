// Backup and restore of the books. A backup is a consistent copy of the database (taken while
// other workstations may go on reading and posting: it holds what was committed when it began),
// packed into the password-protected archive "NUVAR2DATA.ZIP", whole or in volumes on a folder per
// disk; the archive it replaces stays until the new one is whole. A restore puts the archive
// together in a temporary folder, checks it (every volume, the password, every byte, the books
// inside through SQLite's integrity check, and their tables and fields against the table
// definitions), brings books of an older data version up to date there, and only then replaces the
// books whole, in one transaction, after a safety copy of the books as they were. Whatever is wrong
// with the archive, the data folder is left as it was. The archive holds a SQLite books file on
// either engine: books on a server are backed up as a table copy into one, and restored by copying
// its tables into the schema, in one transaction; an archive restores onto either engine.
#pragma once

#include "maintenance/archiveresult.h"
#include "maintenance/zipbooks.h"
#include "shell/upgrade.h"

#include <QString>

class Database;
class Prompter;
struct Session;

struct ArchiveOutcome {
    ArchiveResult result = ArchiveResult::Done;
    QString detail;         // fills the message's placeholder
    int volumes = 0;        // disks written or read
    qint64 archiveBytes = 0;
    QString safetyCopy;     // restore: the copy of the books as they were before
    UpgradeOutcome upgrade; // restore: what the version check did to the restored books
};

// Backs the books up into the folder, in volumes of volumeSize bytes (0: one file; below
// MinimumVolumeSize: VolumeTooSmall, nothing asked or written). Asks "InsertFirstDisk" first (No:
// Cancelled, nothing written) and "InsertDiskNo" before every later disk (No: Aborted, what this
// run wrote is removed and the earlier archive stays). Shows the outcome's message at the end.
ArchiveOutcome backUpBooks(Database &db, const QString &folder, qint64 volumeSize, Prompter &prompter,
                           const ArchiveProgress &progress = {});

// Restores the books from the archive in the folder. Asks "InsertRestoreDisk" first (No:
// Cancelled) and "InsertLastDisk" before the last of several volumes (No: Aborted). Books that are
// not complete books of this program (a table missing or unknown, a field missing, unknown or of
// another type) are ForeignBooks. Shows the outcome's message at the end. Throws DbError when the
// checked books cannot be put in place (the current books then stay as they were).
ArchiveOutcome restoreBooks(Database &db, Session &session, const QString &folder, Prompter &prompter,
                            const ArchiveProgress &progress = {});
