// Whether a books file is shaped as the table definitions say: every table of the definitions
// there, nothing else, and each with exactly the fields of its definition, of their types. Books
// of another program, books missing a table or a table of a foreign shape are refused by a restore
// before anything of the current books is touched.
#pragma once

#include <QString>

class Database;

// The first way the books in a schema of a SQLite connection ("main", or an attached database)
// differ from the table definitions, in words; empty when they do not.
[[nodiscard]] QString booksShapeProblem(Database &db, const QString &schema);
