// Setting up the accounting year: a start date and a number of monthly periods give the year's
// last day and the rows of period.db. Run at first start, after year end and after the data is
// cleared; the dialog only collects the two values and calls this.
#pragma once

#include "ledger/periods.h"

#include <QDate>
#include <QList>

class Database;
class Prompter;
struct Session;

namespace accountingyear {

constexpr int DefaultPeriodCount = 12;
constexpr int MaxPeriodCount = 99; // period codes have two characters
// Starting the next year is what year end does: its right guards a new year on books in use.
constexpr int YearEndFunction = 93000;

struct Year {
    QDate startDate;
    QDate endDate;
    int periodCount = DefaultPeriodCount;
};

// What the dialog shows on opening: the company's start date (1 January of today's year when
// it has none), a count of 12 and the end date that start and count give.
[[nodiscard]] Year proposal(Database &db, const Session &session);

// A typed count of zero or less means the default 12.
[[nodiscard]] int normalisedPeriodCount(int typed);

// The year's last day: the start advanced by the count of months (the day clamped to the
// target month), less one day.
[[nodiscard]] QDate yearEndDate(QDate start, int periodCount);

// The periods of a new year, all open: each starts one month after the previous one and ends
// the day before the next starts. Once a short month has clamped the day, later periods keep it.
[[nodiscard]] QList<periods::Period> layOut(QDate start, int periodCount);

// Whether the logged-on user may lay the year out again: anyone while the books hold no
// voucher; once they do, "SUPERVISOR" or a user with the Read right of year end (93000), else
// "NoRight" is shown.
bool mayReplaceYear(Database &db, const Session &session, Prompter &prompter);

// "&OK": stores the start and end date in the company record (creating it when there is none)
// and replaces every row of period.db, in one transaction. Answers the period count the session
// must take. Throws std::invalid_argument for a missing start date or more than 99 periods, and
// RefusedValue "YearPastLastDate" for a year ending after 31/12/9999, the last day a date field
// holds.
int setUp(Database &db, QDate start, int periodCount);

} // namespace accountingyear
