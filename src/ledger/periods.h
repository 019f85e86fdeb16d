// The accounting periods of the current year (period.db): which period a voucher date falls
// in, whether a period is open, the period count the balance rows follow, and the upkeep of the
// table the period window offers (only a period's Active flag changes; a period may be removed).
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Database;
class Prompter;
struct Session;

namespace periods {

// Result of finding the period of a voucher date.
struct Lookup {
    QString period;   // the period code; empty when the date was refused
    QString errorKey; // empty, "NotInPeriod" or "PeriodLocked"
    // The date the voucher carries afterwards: as given, except that a date outside the year is
    // moved to the year's first day while today lies before the year, or to its last day while
    // today lies after it (only with "NotInPeriod").
    QDate date;
};

// Finds the period holding the date (start and end dates included; the first such period in
// code order wins). A locked period refuses the date with "PeriodLocked" unless vouchers are
// being re-posted; a date in no period gives "PeriodLocked" when the last period is locked,
// else "NotInPeriod". "&Add" does not show "NotInPeriod" to the user; the caller decides.
[[nodiscard]] Lookup periodOfDate(Database &db, const Session &session, QDate date);

// True when the period exists and is open. The voucher forms refuse "&Edit" and "&Delete" of a
// voucher whose period fails this test with "PeriodLocked".
[[nodiscard]] bool isPeriodOpen(Database &db, const QString &period);

// Rows of period.db; 12 while the table is empty.
[[nodiscard]] int periodCount(Database &db);

// "01", "02", ... up to the count: the period codes of a year of that many periods.
[[nodiscard]] QStringList periodCodes(int count);

struct Period {
    QString period;
    QDate startDate;
    QDate endDate;
    bool active = false;
    bool operator==(const Period &) const = default;
};

// Every period in code order.
[[nodiscard]] QList<Period> list(Database &db);

// Locks (false) or reopens (true) a period; the change is committed at once so that other
// workstations see it. False when there is no such period.
bool setActive(Database &db, const QString &period, bool active);

// Removes a period from the year after the confirmation "Delete record?". False when the user
// said No or there is no such period.
bool remove(Database &db, Prompter &prompter, const QString &period);

} // namespace periods
