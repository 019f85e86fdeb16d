// The closing stock value: the year-to-date balance of the closing stock control account in a
// period, entered directly rather than through vouchers. Setting it posts the difference into
// that period's movement through balance posting, so the later year-to-date balances and the
// account's running balance follow; no journal row is written, which is why the auditor leaves
// this account's balances alone.
#pragma once

#include "base/money.h"

#include <QList>
#include <QString>

class Database;
class MasterData;
struct Session;
namespace periods { struct Period; }

namespace closingstock {

// The period the window opens on: the first whose dates hold today, else the last one; empty
// when there are no periods.
[[nodiscard]] QString proposedPeriod(const QList<periods::Period> &periods, const Session &session);

// The closing stock account of the control accounts record; empty when none is set.
[[nodiscard]] QString account(Database &db);

// The value the movements add up to by the end of the period, the opening row "00" included.
[[nodiscard]] Money computedValue(Database &db, const QString &account, const QString &period);

// The value as stored: the year-to-date balance of the account's row of the period (zero when
// the row is missing).
[[nodiscard]] Money storedValue(Database &db, const QString &account, const QString &period);

// Makes the closing stock value of the period the given one: the difference to the computed
// value goes into the period's movement, the year-to-date balances from the period on and the
// account's running balance, in one write. Returns the difference (zero: nothing changed).
// Throws std::invalid_argument when no closing stock account is set or the period does not
// exist; a failed write leaves nothing stored and reaches the caller.
Money setValue(MasterData &md, const QString &period, Money value);

} // namespace closingstock
