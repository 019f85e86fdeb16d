// Moving the books to another database: from a data folder onto a PostgreSQL server, back into a
// data folder, or between two of either. The target is opened like books and held exclusively
// meanwhile, refused when it already holds books unless they are to be replaced,
// and filled by the table copy, which compares every table with the books before it commits.
#pragma once

#include "store/tablecopy.h"

#include <QString>

class Database;

struct BooksCopyOutcome {
    enum class Result {
        Done,
        SameBooks,       // the target is these very books
        TargetHoldsBooks, // and they were not to be replaced
        TargetInUse,     // another workstation has the target's books open
    };
    Result result = Result::Done;
    QString target; // where the books went, as the target names itself (a folder, or an address without password)
    TableCopy copy;
};

// Copies the books to a postgresql:// address or a folder. Throws DbError when the target cannot
// be opened or written, or the copy differs from the books; the target is unchanged then.
BooksCopyOutcome copyBooksTo(Database &books, const QString &target, bool replace);
