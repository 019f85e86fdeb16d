// Moving books between databases of any engine (a data folder's SQLite file, a schema on a
// PostgreSQL server): every table of the catalogue with every row and row id. The target's
// tables are dropped and made afresh by the installer, filled and checked against the source in
// one transaction: either the target holds the same books when it commits, or it is left as it
// was. Rows are read page by page in row-id order, so that a book of any size copies in little
// memory, and the source is read as of one moment while its other users go on working.
#pragma once

#include <QString>
#include <QVector>

class Database;

struct CopiedTable {
    QString fileName;
    qint64 rows = 0;
};

struct TableCopy {
    QVector<CopiedTable> tables; // every table of the catalogue, in its order
    qint64 rows = 0;
};

// Copies the books and compares every table of the target with the source (each row, field by
// field, in row-id order) before committing. Tables the source lacks are made empty; fields it
// lacks (older books) start empty. Throws DbError when a row cannot be written or the comparison
// finds a difference (naming the table, row id and field); the target is unchanged then.
TableCopy copyTables(Database &source, Database &target);

// Whether a database holds books: a table of the catalogue with a row in it.
[[nodiscard]] bool holdsBooks(Database &db);
