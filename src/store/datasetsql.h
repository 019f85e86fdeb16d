// What the dataset's two halves share about the SQL of a view: the hidden row identity column
// and how many rows next() and prior() read ahead.
#pragma once

#include "store/catalogue.h"
#include "store/database.h"

namespace datasetsql {

inline const QString &ridColumn()
{
    static const QString rid = Database::quote(QString::fromLatin1(Database::RowId));
    return rid;
}

// The row id column compares as a plain integer.
inline const FieldDef &ridField()
{
    static const FieldDef f = [] {
        FieldDef d;
        d.name = QString::fromLatin1(Database::RowId);
        d.type = FieldType::Integer;
        return d;
    }();
    return f;
}

// Rows read at a time by next() and prior(): a year of balance rows in one read.
inline constexpr int PageSize = 16;

} // namespace datasetsql
