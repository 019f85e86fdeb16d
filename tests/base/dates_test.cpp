// Month advance with day clamping and the ISO text dates are stored as.
#include "base/dates.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

TEST(Dates, MonthAdvanceClampsTheDay)
{
    struct Row {
        QDate from;
        int months;
        QDate expected;
    };
    const Row rows[] = {
        {QDate(2023, 1, 31), 1, QDate(2023, 2, 28)},
        {QDate(2024, 1, 31), 1, QDate(2024, 2, 29)},
        {QDate(1900, 1, 31), 1, QDate(1900, 2, 28)}, // centuries are not leap years
        {QDate(2000, 1, 31), 1, QDate(2000, 2, 29)}, // unless divisible by 400
        {QDate(2023, 3, 31), 1, QDate(2023, 4, 30)},
        {QDate(2023, 12, 15), 1, QDate(2024, 1, 15)},
        {QDate(2023, 4, 1), 13, QDate(2024, 5, 1)},
        {QDate(2024, 3, 31), -1, QDate(2024, 2, 29)},
        {QDate(2024, 1, 31), -2, QDate(2023, 11, 30)},
        {QDate(2023, 5, 31), 0, QDate(2023, 5, 31)},
        {QDate(), 1, QDate()},
    };
    for (const Row &r : rows)
        EXPECT_EQ(addMonthsClamped(r.from, r.months), r.expected) << r.from.toString().toStdString() << " "
                                                                   << r.months;
}

TEST(Dates, ReadsAndWritesIsoText)
{
    EXPECT_EQ(dateToIso(QDate(2024, 2, 29)), "2024-02-29");
    EXPECT_EQ(dateToIso(QDate(987, 6, 5)), "0987-06-05");
    EXPECT_EQ(dateToIso(QDate()), "");
    EXPECT_EQ(dateFromIso(u"2024-02-29"), QDate(2024, 2, 29));
    EXPECT_EQ(dateFromIso(u"2999-01-01"), reportRangeEnd());
    EXPECT_EQ(dateFromIso(dateToIso(reportRangeStart())), reportRangeStart());
}

TEST(Dates, RefusesTextThatIsNotAnIsoDay)
{
    for (const char16_t *text : {u"", u"2023-02-29", u"2024-13-01", u"2024-00-10", u"2024-1-05",
                                 u"05/01/2024", u"2024/01/05", u"2024-01-05T10:00", u"20a4-01-05",
                                 u" 2024-01-05", u"2024-01-0\u0665"}) {
        EXPECT_TRUE(dateFromIso(text).isNull()) << QString::fromUtf16(text).toStdString();
    }
}
