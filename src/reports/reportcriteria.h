// The ranges the ledger reports are asked for, made whole the way every report dialog does it:
// an empty end of a code range is open, reversed bounds are swapped, an empty period is the
// last of the year, empty dates are the far ends of the calendar.
#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

class Database;

// An inclusive range of codes; an empty end is open.
struct CodeRange {
    QString from;
    QString to;

    // Trims both ends and swaps them when both are given and "from" sorts after "to".
    [[nodiscard]] static CodeRange normalised(const QString &from, const QString &to);
    // The SQL condition on a quoted column, e.g. `j."AccountCode" >= ? AND j."AccountCode" <= ?`,
    // its parameters appended to params; "1 = 1" when both ends are open.
    [[nodiscard]] QString condition(const QString &column, QVariantList &params) const;
    // "from - to" as the "Print Range:" heading shows it.
    [[nodiscard]] QString text() const;
};

// A range of period codes: an empty From is the opening row "00", an empty To the last period
// of the year; swapped when reversed.
struct PeriodRange {
    QString from;
    QString to;
    [[nodiscard]] static PeriodRange normalised(Database &db, const QString &from, const QString &to);
};

// A range of dates: a null From is 1 January 1900, a null To 1 January 2999; swapped when reversed.
struct DateRange {
    QDate from;
    QDate to;
    [[nodiscard]] static DateRange normalised(QDate from, QDate to);
};

// The month holding the day, first to last day: what the daily transaction report proposes.
[[nodiscard]] DateRange monthOf(QDate day);

// The code of the first period of the year, "01": where the account detail report starts unless
// asked otherwise, so that the opening row "00" is brought forward into each opening balance.
[[nodiscard]] QString firstPeriodCode();
// The code of the last period of the year ("12" in a year of twelve).
[[nodiscard]] QString lastPeriodCode(Database &db);
// The period the period reports propose: the first whose dates hold today, else the last one;
// empty when the year has no periods.
[[nodiscard]] QString proposedPeriod(Database &db, QDate today);
