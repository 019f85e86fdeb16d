// Writing one record of a table: the single place rows are inserted, changed and deleted,
// used by datasets posting straight through and by the apply of cached updates alike.
// Balance-like fields are written as deltas so that concurrent workstations add up.
#pragma once

#include <QVariant>
#include <QVector>
#include <optional>

class Database;
struct TableDef;

using FieldValues = QVector<QVariant>; // memory form, in the table's field order

namespace rowwriter {

// Inserts and returns the new row id. In a table with balance-like fields and a key, a row that
// another workstation stored meanwhile under the same key is merged: its balances are added to.
// A key taken in any other table throws DbError(DuplicateKey).
qint64 insert(Database &db, const TableDef &t, const FieldValues &values);

// Writes the fields that differ from the original; balance-like fields as value + (new - original).
// Throws DbError(Missing) when the row is gone, DbError(DuplicateKey) when a new key is taken.
void update(Database &db, const TableDef &t, qint64 rid, const FieldValues &original, const FieldValues &current);

// Throws DbError(Missing) when the row is gone.
void remove(Database &db, const TableDef &t, qint64 rid);

std::optional<FieldValues> read(Database &db, const TableDef &t, qint64 rid);

} // namespace rowwriter
