// Report ranges made whole.
//
// An empty upper end of an account range is open rather than a run of "z": every code sorts
// before it, including codes with characters after "z" (Chinese or symbols), which a run of
// letters would have cut off. Likewise an empty lower end is open rather than a run of zeros.
#include "reports/reportcriteria.h"

#include "base/dates.h"
#include "ledger/periods.h"

CodeRange CodeRange::normalised(const QString &from, const QString &to)
{
    CodeRange r{from.trimmed(), to.trimmed()};
    if (!r.from.isEmpty() && !r.to.isEmpty() && r.from > r.to)
        std::swap(r.from, r.to);
    return r;
}

QString CodeRange::condition(const QString &column, QVariantList &params) const
{
    QStringList parts;
    if (!from.isEmpty()) {
        parts << column + QStringLiteral(" >= ?");
        params << from;
    }
    if (!to.isEmpty()) {
        parts << column + QStringLiteral(" <= ?");
        params << to;
    }
    return parts.isEmpty() ? QStringLiteral("1 = 1") : parts.join(QStringLiteral(" AND "));
}

QString CodeRange::text() const
{
    return from + QStringLiteral(" - ") + to;
}

PeriodRange PeriodRange::normalised(Database &db, const QString &from, const QString &to)
{
    PeriodRange r{from.trimmed(), to.trimmed()};
    if (r.from.isEmpty())
        r.from = QStringLiteral("00");
    if (r.to.isEmpty())
        r.to = lastPeriodCode(db);
    if (r.to < r.from)
        std::swap(r.from, r.to);
    return r;
}

DateRange DateRange::normalised(QDate from, QDate to)
{
    DateRange r{from.isValid() ? from : reportRangeStart(), to.isValid() ? to : reportRangeEnd()};
    if (r.from > r.to)
        std::swap(r.from, r.to);
    return r;
}

DateRange monthOf(QDate day)
{
    const QDate first(day.year(), day.month(), 1);
    return {first, first.addMonths(1).addDays(-1)};
}

QString firstPeriodCode()
{
    return periods::periodCodes(1).first();
}

QString lastPeriodCode(Database &db)
{
    // A year of other than twelve periods ends at its own last period, not at "12".
    return periods::periodCodes(periods::periodCount(db)).last();
}

QString proposedPeriod(Database &db, QDate today)
{
    const QList<periods::Period> year = periods::list(db);
    for (const periods::Period &p : year)
        if (p.startDate <= today && today <= p.endDate)
            return p.period;
    return year.isEmpty() ? QString() : year.last().period;
}
