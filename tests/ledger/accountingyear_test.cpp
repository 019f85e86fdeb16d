// The accounting year: the year's end from a start and a period count, the periods laid out
// month by month (clamped days stay clamped), and the set-up that rewrites the company's year
// and the period table together; which first-start questions new books are asked.
#include "ledger/accountingyear.h"
#include "ledger/firststart.h"
#include "store/session.h"
#include "support/qtprinters.h"
#include "support/tempbooks.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

QDate day(const char *iso) { return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate); }

periods::Period openPeriod(const char *code, const char *from, const char *to)
{
    return {QString::fromLatin1(code), day(from), day(to), true};
}

} // namespace

TEST(AccountingYear, EndDateIsStartAdvancedByTheCountLessOneDay)
{
    const struct {
        const char *start;
        int count;
        const char *end;
    } cases[] = {
        {"2026-01-01", 12, "2026-12-31"}, {"2026-04-01", 13, "2027-04-30"}, {"2026-01-01", 0, "2026-12-31"},
        {"2026-01-01", -3, "2026-12-31"}, {"2026-01-31", 1, "2026-02-27"},  {"2026-01-31", 12, "2027-01-30"},
        {"2023-03-31", 11, "2024-02-28"}, {"2026-07-01", 1, "2026-07-31"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(accountingyear::yearEndDate(day(c.start), c.count), day(c.end)) << c.start << " " << c.count;
}

TEST(AccountingYear, PeriodsKeepTheDayOnceClamped)
{
    const QList<periods::Period> rows = accountingyear::layOut(day("2026-01-31"), 12);
    ASSERT_EQ(rows.size(), 12);
    EXPECT_EQ(rows[0], openPeriod("01", "2026-01-31", "2026-02-27"));
    EXPECT_EQ(rows[1], openPeriod("02", "2026-02-28", "2026-03-27"));
    EXPECT_EQ(rows[2], openPeriod("03", "2026-03-28", "2026-04-27"));
    EXPECT_EQ(rows[11], openPeriod("12", "2026-12-28", "2027-01-27"));
}

TEST(AccountingYear, LeapFebruaryHas29Days)
{
    const QList<periods::Period> rows = accountingyear::layOut(day("2024-01-31"), 3);
    EXPECT_EQ(rows, QList<periods::Period>({openPeriod("01", "2024-01-31", "2024-02-28"),
                                            openPeriod("02", "2024-02-29", "2024-03-28"),
                                            openPeriod("03", "2024-03-29", "2024-04-28")}));
}

TEST(AccountingYear, ThirteenPeriodsFromAprilRunToTheEndOfAprilNextYear)
{
    const QList<periods::Period> rows = accountingyear::layOut(day("2026-04-01"), 13);
    ASSERT_EQ(rows.size(), 13);
    EXPECT_EQ(rows.first(), openPeriod("01", "2026-04-01", "2026-04-30"));
    EXPECT_EQ(rows.last(), openPeriod("13", "2027-04-01", "2027-04-30"));
    for (int i = 1; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].startDate, rows[i - 1].endDate.addDays(1)) << i;
}

TEST(AccountingYear, CountOfZeroOrLessMeansTwelve)
{
    EXPECT_EQ(accountingyear::normalisedPeriodCount(0), 12);
    EXPECT_EQ(accountingyear::normalisedPeriodCount(-1), 12);
    EXPECT_EQ(accountingyear::normalisedPeriodCount(13), 13);
    EXPECT_EQ(accountingyear::layOut(day("2026-01-01"), 0).size(), 12);
}

class AccountingYearSetUp : public ::testing::Test {
protected:
    TempBooks books;
    Session session;

    QVariant company(const char *field)
    {
        SqlResult q = books.db().exec(QStringLiteral("SELECT %1 FROM company").arg(QString::fromLatin1(field)));
        return q.next() ? q.value(0) : QVariant();
    }
};

TEST_F(AccountingYearSetUp, CreatesTheCompanyRecordAndThePeriods)
{
    EXPECT_EQ(accountingyear::setUp(books.db(), day("2026-04-01"), 13), 13);

    EXPECT_EQ(books.count("company.db"), 1);
    EXPECT_EQ(company("StartDate"), "2026-04-01");
    EXPECT_EQ(company("EndDate"), "2027-04-30");
    EXPECT_EQ(periods::list(books.db()), accountingyear::layOut(day("2026-04-01"), 13));
}

TEST_F(AccountingYearSetUp, ReplacesTheYearAndKeepsTheCompanyDetails)
{
    books.db().exec("INSERT INTO company (CoCode, EName, StartDate, EndDate) VALUES ('C1', 'Tamrik Trading', "
                    "'2025-01-01', '2025-12-31')");
    accountingyear::setUp(books.db(), day("2025-01-01"), 12);
    periods::setActive(books.db(), "03", false);

    EXPECT_EQ(accountingyear::setUp(books.db(), day("2026-01-01"), 0), 12);

    EXPECT_EQ(books.count("company.db"), 1);
    EXPECT_EQ(company("EName"), "Tamrik Trading");
    EXPECT_EQ(company("StartDate"), "2026-01-01");
    EXPECT_EQ(company("EndDate"), "2026-12-31");
    const QList<periods::Period> rows = periods::list(books.db());
    ASSERT_EQ(rows.size(), 12);
    EXPECT_EQ(rows[2], openPeriod("03", "2026-03-01", "2026-03-31")); // a new year starts open
}

TEST_F(AccountingYearSetUp, RefusedYearLeavesTheOldOne)
{
    accountingyear::setUp(books.db(), day("2026-01-01"), 12);

    EXPECT_THROW(accountingyear::setUp(books.db(), day("2027-01-01"), 100), std::invalid_argument);
    EXPECT_THROW(accountingyear::setUp(books.db(), QDate(), 12), std::invalid_argument);

    EXPECT_EQ(periods::periodCount(books.db()), 12);
    EXPECT_EQ(company("StartDate"), "2026-01-01");
    EXPECT_EQ(accountingyear::setUp(books.db(), day("2027-01-01"), 99), 99);
    EXPECT_EQ(periods::list(books.db()).last().period, "99");
}

TEST_F(AccountingYearSetUp, ProposesTheCompanyStartOrTheCalendarYear)
{
    session.today = day("2026-08-15");
    accountingyear::Year year = accountingyear::proposal(books.db(), session);
    EXPECT_EQ(year.startDate, day("2026-01-01"));
    EXPECT_EQ(year.endDate, day("2026-12-31"));
    EXPECT_EQ(year.periodCount, 12);

    accountingyear::setUp(books.db(), day("2025-04-01"), 13);
    year = accountingyear::proposal(books.db(), session);
    EXPECT_EQ(year.startDate, day("2025-04-01"));
    EXPECT_EQ(year.endDate, day("2026-03-31"));
    EXPECT_EQ(year.periodCount, 12);
}

// New books, and books cleared of all data (a company record with no more than the data version),
// are asked for their company details; a company or a currency named is enough to skip them.
TEST(FirstStart, CompanyDetailsAreMissingUntilTheCompanyOrItsCurrencyIsNamed)
{
    const struct {
        const char *insert; // the company record, or none
        bool missing;
    } cases[] = {
        {nullptr, true},
        {"INSERT INTO company (Ver) VALUES ('2.91')", true},
        {"INSERT INTO company (Ver, EName, CurCode) VALUES ('2.91', '  ', '')", true},
        {"INSERT INTO company (EName) VALUES ('Harbour Trading Ltd')", false},
        {"INSERT INTO company (CurCode) VALUES ('HKD')", false},
    };
    for (const auto &c : cases) {
        TempBooks books;
        if (c.insert)
            books.db().exec(QString::fromLatin1(c.insert));
        EXPECT_EQ(firststart::companyDetailsMissing(books.db()), c.missing) << (c.insert ? c.insert : "no record");
    }
}
