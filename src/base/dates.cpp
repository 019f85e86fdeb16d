// Date helpers. ISO text is parsed by hand: reports read it from every journal line, and a strict
// fixed-width reader is both faster and pickier than QDate's general parsers.
#include "base/dates.h"

#include <algorithm>

QDate addMonthsClamped(QDate date, int months)
{
    // QDate already moves to the last valid day when the target month is shorter.
    return date.addMonths(months);
}

QString dateToIso(QDate date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

QDate dateFromIso(QStringView text)
{
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return {};
    auto number = [&](qsizetype from, qsizetype count) {
        int n = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            const QChar c = text[i];
            if (c < u'0' || c > u'9')
                return -1;
            n = n * 10 + (c.unicode() - '0');
        }
        return n;
    };
    const int year = number(0, 4);
    const int month = number(5, 2);
    const int day = number(8, 2);
    if (year < 0 || month < 0 || day < 0)
        return {};
    return QDate(year, month, day); // null when the day does not exist
}

QDate reportRangeStart()
{
    return QDate(1900, 1, 1);
}

QDate reportRangeEnd()
{
    return QDate(2999, 1, 1);
}

QString shortDate(QDate date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QDate dateFromShort(QStringView text)
{
    QString t = text.trimmed().toString();
    // Typed without separators: ddMMyyyy or ddMMyy.
    if ((t.size() == 8 || t.size() == 6) && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }))
        t = t.left(2) + u'/' + t.mid(2, 2) + u'/' + t.mid(4);
    for (const QString &format : {QStringLiteral("d/M/yyyy"), QStringLiteral("d/M/yy"), QStringLiteral("yyyy-MM-dd")}) {
        QDate d = QDate::fromString(t, format);
        if (d.isValid()) {
            if (format == QLatin1String("d/M/yy") && d.year() < 1950)
                d = d.addYears(100);
            return d;
        }
    }
    return {};
}
