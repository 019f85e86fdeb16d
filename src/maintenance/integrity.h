// SQLite's own check of a database file: every page, every index against its table, every
// constraint. Used on books restored from an archive before they replace the current ones, and
// by the verify command on the books themselves.
#pragma once

#include <QString>
#include <QStringList>

class Database;

// The problems SQLite finds in a schema of the connection ("main", or an attached database), or
// in one table of it with its indexes; empty when sound. Damage that stops the check itself (a
// file that is no database, a page that cannot be read) throws DbError.
[[nodiscard]] QStringList integrityProblems(Database &db, const QString &schema = QStringLiteral("main"),
                                            const QString &table = {});
