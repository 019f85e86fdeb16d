// Dates and times are stored as ISO text: what is written must sort and read back as the day and
// moment it was, from the first year to the last.
#include "store/catalogue.h"
#include "store/fieldvalue.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

FieldDef ofType(FieldType type)
{
    FieldDef f;
    f.type = type;
    return f;
}

std::string stored(FieldType type, const QVariant &v)
{
    return fieldvalue::toStored(ofType(type), v).toString().toStdString();
}

} // namespace

TEST(StoredDatesAndTimes, IsoTextThatReadsBackTheSame)
{
    const struct {
        QDate date;
        QTime time;
        const char *dateText, *dateTimeText;
    } cases[] = {
        {QDate(2026, 12, 13), QTime(9, 5, 7, 999), "2026-12-13", "2026-12-13T09:05:07"},
        {QDate(2028, 2, 29), QTime(0, 0), "2028-02-29", "2028-02-29T00:00:00"},
        {QDate(1, 1, 1), QTime(23, 59, 59), "0001-01-01", "0001-01-01T23:59:59"},
        {QDate(999, 12, 31), QTime(12, 0), "0999-12-31", "0999-12-31T12:00:00"},
        {QDate(9999, 12, 31), QTime(23, 59, 59, 999), "9999-12-31", "9999-12-31T23:59:59"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dateText);
        const QDateTime moment(c.date, c.time);
        EXPECT_EQ(stored(FieldType::Date, c.date), c.dateText);
        EXPECT_EQ(stored(FieldType::DateTime, moment), c.dateTimeText);
        EXPECT_EQ(stored(FieldType::Time, c.time), QString::fromLatin1(c.dateTimeText + 11).toStdString());
        EXPECT_EQ(fieldvalue::fromStored(ofType(FieldType::Date), QString::fromLatin1(c.dateText)).toDate(), c.date);
        EXPECT_EQ(fieldvalue::fromStored(ofType(FieldType::DateTime), QString::fromLatin1(c.dateTimeText)).toDateTime(),
                  QDateTime(c.date, QTime(c.time.hour(), c.time.minute(), c.time.second())));
    }
    // Beyond the four-digit years, and no day at all, as Qt writes them.
    EXPECT_EQ(stored(FieldType::Date, QDate(10000, 1, 1)), QDate(10000, 1, 1).toString(Qt::ISODate).toStdString());
    EXPECT_EQ(stored(FieldType::DateTime, QDateTime(QDate(-5, 3, 1), QTime(1, 2, 3))),
              QDateTime(QDate(-5, 3, 1), QTime(1, 2, 3)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString());
    EXPECT_EQ(stored(FieldType::Time, QTime(25, 0)), "");
}
