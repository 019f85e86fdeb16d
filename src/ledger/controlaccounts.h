// The control accounts record AcDef.db: the single record naming the accounts the program's own
// postings and checks use (receivable, payable, retained earnings, closing and opening stock)
// and those kept for the sister inventory product. The control accounts window shows twenty of
// its fields; they are read and written here, through the data module, so that the record's
// rules hold (the Edit right of function 28200, the stamp).
#pragma once

#include <QList>
#include <QString>

class Database;
class MasterData;

namespace controlaccounts {

struct Assignment {
    QString field; // as the table spells it: "AR", "RetainedEarning", ...
    QString code;  // an account code; empty when not set
    bool operator==(const Assignment &) const = default;
};

// The twenty fields the window shows, in its order, each with its default code.
[[nodiscard]] const QList<Assignment> &defaults();

// One of the twenty fields, as the table spells it, named in any letter case; empty when the
// name is not one of them.
[[nodiscard]] QString fieldName(const QString &name);

// The twenty fields as stored, in the window's order; empty codes when there is no record.
[[nodiscard]] QList<Assignment> read(Database &db);

// Stores codes into the record: appended when the table is empty, else the first record edited
// (which needs the Edit right of 28200). Every code must be an account of the chart or empty.
// False when a rule refused (the user has been told why); nothing is stored then. Throws
// std::invalid_argument for a field not among the twenty or a code not in the chart.
bool write(MasterData &md, const QList<Assignment> &codes);

} // namespace controlaccounts
