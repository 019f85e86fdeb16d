// Safety copies of the books. Before a command rewrites whole tables (an upgrade, emptying the
// transactions, clearing all data, a restore, a rebuild, year end) it keeps a consistent copy of
// the database in the data folder's "backup" folder, so that the books as they were can always be
// put back. Copies are named after what they were taken for and the moment they were taken; only
// the newest few of each kind are kept. Every copy is a SQLite books file, whichever database the
// books are in: books on a server are copied table by table, so that a copy opens as a data folder
// anywhere and goes back onto a server with `tamrik-cli copy`.
#pragma once

#include <QString>

class Database;

// Copies of one kind kept; older ones are removed.
inline constexpr int KeptSafetyCopies = 5;

// Where the copies of the books are kept: "backup" in the data folder; for books on a server,
// which have no data folder here, "backup/SERVER-DATABASE-SCHEMA" in the user's data location
// (~/.local/share/tamrik on Linux).
[[nodiscard]] QString safetyCopyFolder(const Database &db);

// Copies the committed books, consistently and while other workstations may keep reading, to
// LABEL-YYYYMMDD-HHMMSS.sqlite in the safety copy folder (a second copy within the same second
// gets "-2", "-3", ...), and removes the oldest copies of that label beyond `keep`. Returns the
// copy's path; throws DbError when it cannot be made (nothing is changed then).
QString takeSafetyCopy(Database &db, const QString &label, int keep = KeptSafetyCopies);

// For books too damaged to be read whole: the database file as it lies, after the write-ahead log
// has been folded into it. Only while this workstation holds the books exclusively. Named and
// kept like takeSafetyCopy; throws DbError when it cannot be made.
QString keepDamagedBooks(Database &db, const QString &label, int keep = KeptSafetyCopies);

// Writes a consistent copy of the committed books into a new file at `path` (which must not exist),
// readable by the owner and group only. Throws DbError when it cannot.
void copyDatabaseTo(Database &db, const QString &path);
