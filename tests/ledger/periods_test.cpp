// Periods: a voucher date to its period (boundaries, dates outside the year and where they are
// moved, locked periods and re-posting), the open test, the period count and the upkeep the
// period window calls.
#include "ledger/accountingyear.h"
#include "ledger/periods.h"
#include "store/session.h"
#include "support/qtprinters.h"
#include "support/scriptedprompter.h"
#include "support/tempbooks.h"

#include <gtest/gtest.h>

namespace {

// Parses yyyy-MM-dd; the table's dates all use that form.
QDate day(const char *iso) { return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate); }

class PeriodsTest : public ::testing::Test {
protected:
    TempBooks books;
    Session session;

    // Every test starts from the calendar year 2026 in twelve periods; tests that call setUp again
    // replace that year, as the period count test does three times.
    void SetUp() override { accountingyear::setUp(books.db(), day("2026-01-01"), 12); }
};

// One row of the lookup table: the date looked up, today in the session, the periods locked
// beforehand, the re-posting flag, the expected period, the expected error key (empty when the
// date is accepted) and the date as it stands after the lookup.
struct LookupCase {
    const char *name;
    const char *date;
    const char *today;
    QStringList locked;
    bool reposting;
    const char *period;
    const char *errorKey;
    const char *dateAfter;
};

// Lets gtest name a failing case by its name rather than by its bytes.
void PrintTo(const LookupCase &c, std::ostream *os) { *os << c.name; }

// Each parameter gets fresh books with the 2026 year from PeriodsTest::SetUp.
class PeriodLookupTest : public PeriodsTest, public ::testing::WithParamInterface<LookupCase> {};

} // namespace

TEST_P(PeriodLookupTest, FindsThePeriodOrRefusesTheDate)
{
    const LookupCase &c = GetParam();
    // Locks the listed periods before the lookup, so a refusal comes from the lock and not from
    // the date.
    for (const QString &p : c.locked)
        periods::setActive(books.db(), p, false);
    session.today = day(c.today);
    session.reposting = c.reposting;

    // The lookup returns the period, an error key and the date, which it may have moved.
    const periods::Lookup found = periods::periodOfDate(books.db(), session, day(c.date));

    EXPECT_EQ(found.period, QString::fromLatin1(c.period));
    EXPECT_EQ(found.errorKey, QString::fromLatin1(c.errorKey));
    // From the table: a date after the year moves to 2026-12-31 only when today is after the year
    // too; a date before the year moves to 2026-01-01 when today is before the year and to
    // 2026-12-31 when today is after it; with today inside the year the date stays. A locked last
    // period turns dates outside the year into "PeriodLocked" unless re-posting is on.
    EXPECT_EQ(found.date, day(c.dateAfter));
}

// The year runs from 1 January to 31 December 2026 in twelve monthly periods.
INSTANTIATE_TEST_SUITE_P(
    Year2026, PeriodLookupTest,
    ::testing::Values(
        LookupCase{"FirstDayOfYear", "2026-01-01", "2026-06-10", {}, false, "01", "", "2026-01-01"},
        LookupCase{"PeriodEndBelongsToIt", "2026-01-31", "2026-06-10", {}, false, "01", "", "2026-01-31"},
        LookupCase{"PeriodStartBelongsToIt", "2026-02-01", "2026-06-10", {}, false, "02", "", "2026-02-01"},
        LookupCase{"LastDayOfYear", "2026-12-31", "2026-06-10", {}, false, "12", "", "2026-12-31"},
        LookupCase{"AfterYearTodayInside", "2027-01-05", "2026-06-10", {}, false, "", "NotInPeriod", "2027-01-05"},
        LookupCase{"AfterYearTodayAfter", "2027-01-05", "2027-02-02", {}, false, "", "NotInPeriod", "2026-12-31"},
        LookupCase{"BeforeYearTodayBefore", "2025-12-20", "2025-11-01", {}, false, "", "NotInPeriod", "2026-01-01"},
        LookupCase{"BeforeYearTodayAfter", "2025-12-20", "2027-03-01", {}, false, "", "NotInPeriod", "2026-12-31"},
        LookupCase{"LockedPeriod", "2026-03-15", "2026-06-10", {"03"}, false, "", "PeriodLocked", "2026-03-15"},
        LookupCase{"LockedPeriodWhileReposting", "2026-03-15", "2026-06-10", {"03"}, true, "03", "", "2026-03-15"},
        LookupCase{"OtherPeriodLocked", "2026-04-15", "2026-06-10", {"03"}, false, "04", "", "2026-04-15"},
        LookupCase{"OutsideWithLastLocked", "2027-01-05", "2027-02-02", {"12"}, false, "", "PeriodLocked", "2027-01-05"},
        LookupCase{"BeforeYearWithLastLocked", "2025-12-20", "2026-06-10", {"12"}, false, "", "PeriodLocked", "2025-12-20"},
        LookupCase{"OutsideWithLastLockedReposting", "2027-01-05", "2027-02-02", {"12"}, true, "", "NotInPeriod",
                   "2026-12-31"},
        LookupCase{"OutsideWithFirstLocked", "2025-12-20", "2026-06-10", {"01"}, false, "", "NotInPeriod",
                   "2025-12-20"}),
    [](const ::testing::TestParamInfo<LookupCase> &info) { return std::string(info.param.name); });

TEST_F(PeriodsTest, ClampedYearHasNoGapsBetweenPeriods)
{
    // A year starting on 31 January: period 01 runs to 27 February and 02 starts on 28 February,
    // and so on, so each period begins the day after the last one ends and 2027-01-27 still falls
    // in "12".
    accountingyear::setUp(books.db(), day("2026-01-31"), 12);
    const struct {
        const char *date, *period;
    } cases[] = {{"2026-01-31", "01"}, {"2026-02-27", "01"}, {"2026-02-28", "02"},
                 {"2026-03-27", "02"}, {"2026-03-28", "03"}, {"2027-01-27", "12"}};
    for (const auto &c : cases)
        EXPECT_EQ(periods::periodOfDate(books.db(), session, day(c.date)).period, QString::fromLatin1(c.period))
            << c.date;
}

TEST_F(PeriodsTest, EmptyTableRefusesEveryDateWithoutMovingIt)
{
    // With no period rows, the date is refused and left where it was, even though today, 2030,
    // lies after it.
    books.db().emptyTable(u"period.db");
    session.today = day("2030-01-01");
    const periods::Lookup found = periods::periodOfDate(books.db(), session, day("2026-03-15"));
    EXPECT_EQ(found.errorKey, "NotInPeriod");
    EXPECT_TRUE(found.period.isEmpty());
    EXPECT_EQ(found.date, day("2026-03-15"));
}

TEST_F(PeriodsTest, OpenTestNeedsAnExistingOpenPeriod)
{
    // A period counts as open only when its row exists and is active; "13" and the empty code have
    // no row.
    periods::setActive(books.db(), "05", false);
    EXPECT_TRUE(periods::isPeriodOpen(books.db(), "01"));
    EXPECT_FALSE(periods::isPeriodOpen(books.db(), "05"));
    EXPECT_FALSE(periods::isPeriodOpen(books.db(), "13"));
    EXPECT_FALSE(periods::isPeriodOpen(books.db(), ""));
    periods::setActive(books.db(), "05", true);
    EXPECT_TRUE(periods::isPeriodOpen(books.db(), "05"));
}

TEST_F(PeriodsTest, LockingIsSeenByAnotherWorkstationAtOnce)
{
    // A second connection to the same books, standing in for another workstation.
    const auto other = books.openAnother();
    EXPECT_TRUE(periods::isPeriodOpen(*other, "02")); // read, and kept, before the change
    ASSERT_TRUE(periods::setActive(books.db(), "02", false));
    // The answer read before the lock is not reused: the second connection sees the period locked
    // straight away.
    EXPECT_FALSE(periods::isPeriodOpen(*other, "02"));
    EXPECT_FALSE(periods::isPeriodOpen(books.db(), "02"));
    // There is no period "14", so setActive reports failure.
    EXPECT_FALSE(periods::setActive(books.db(), "14", false));
}

TEST_F(PeriodsTest, PeriodCountFollowsTheRowsAndIsTwelveWhenEmpty)
{
    // The count comes from the stored rows: 12, then 13 and 4 after each new setUp, and 12 again
    // once the table is empty.
    EXPECT_EQ(periods::periodCount(books.db()), 12);
    accountingyear::setUp(books.db(), day("2026-04-01"), 13);
    EXPECT_EQ(periods::periodCount(books.db()), 13);
    accountingyear::setUp(books.db(), day("2026-04-01"), 4);
    EXPECT_EQ(periods::periodCount(books.db()), 4);
    books.db().emptyTable(u"period.db");
    EXPECT_EQ(periods::periodCount(books.db()), 12);
}

TEST(PeriodCodes, TwoDigitsFromOne)
{
    // Codes are zero-padded to two digits and run from "01" to n; a count of 0 gives none.
    EXPECT_EQ(periods::periodCodes(3), QStringList({"01", "02", "03"}));
    EXPECT_EQ(periods::periodCodes(13).last(), "13");
    EXPECT_EQ(periods::periodCodes(99).last(), "99");
    EXPECT_TRUE(periods::periodCodes(0).isEmpty());
}

TEST_F(PeriodsTest, RemovingAPeriodAsksFirst)
{
    ScriptedPrompter prompter;
    // The answers are used in order: the first "Delete record?" is answered No and removes
    // nothing, the second is answered Yes.
    prompter.answers = {false, true};

    EXPECT_FALSE(periods::remove(books.db(), prompter, "12"));
    EXPECT_EQ(books.count("period.db"), 12);
    EXPECT_TRUE(periods::remove(books.db(), prompter, "12"));
    EXPECT_EQ(books.count("period.db"), 11);
    EXPECT_EQ(prompter.shown, QStringList({"Delete record?", "Delete record?"}));

    // The year now ends with period 11: December is outside it.
    session.today = day("2026-06-10");
    // After the removal the year ends with "11"; today, in June, lies inside the year, so the
    // December date is refused and not moved.
    EXPECT_EQ(periods::periodOfDate(books.db(), session, day("2026-12-15")).errorKey, "NotInPeriod");
}

TEST_F(PeriodsTest, ListsPeriodsInCodeOrder)
{
    // Thirteen monthly periods from April 2026, so "09" is December 2026, "10" January 2027 and
    // "13" April 2027.
    accountingyear::setUp(books.db(), day("2026-04-01"), 13);
    periods::setActive(books.db(), "10", false);
    const QList<periods::Period> rows = periods::list(books.db());
    ASSERT_EQ(rows.size(), 13);
    // The fourth field is the active flag, false only for the locked "10".
    EXPECT_EQ(rows[8], (periods::Period{"09", day("2026-12-01"), day("2026-12-31"), true}));
    EXPECT_EQ(rows[9], (periods::Period{"10", day("2027-01-01"), day("2027-01-31"), false}));
    EXPECT_EQ(rows[12], (periods::Period{"13", day("2027-04-01"), day("2027-04-30"), true}));
}
