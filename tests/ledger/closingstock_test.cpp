// The closing stock value: the period the window proposes, and setting a value moves the
// period's movement, the later year-to-date balances and the running balance by the difference
// to what the movements add up to; the same value changes nothing; a missing account or period
// is refused with nothing stored.
#include "ledger/closingstock.h"
#include "ledger/controlaccounts.h"
#include "ledger/periods.h"
#include "books/balanceposting.h"
#include "store/cachedapply.h"
#include "support/postingbooks.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

const QString stock = QStringLiteral("1700");

// The closing stock account with movements of 300 in "02" and 700 in "05": 1,000 by "06".
void addStockMovements(PostingBooks &b)
{
    // The account goes into the chart before the control accounts record names it, because write
    // refuses a code that is not an account of the chart.
    b.addAccount(stock, QStringLiteral("15"));
    // StockClosing1 in the control accounts record is the field that makes 1700 the closing stock
    // account for closingstock::setValue.
    ASSERT_TRUE(controlaccounts::write(*b.md, {{QStringLiteral("StockClosing1"), stock}}));
    b.md->balancePosting().post(stock, QStringLiteral("02"), whole(300));
    b.md->balancePosting().post(stock, QStringLiteral("05"), whole(700));
    // Applies the two cached balance tables to the database, so readings through b.db() see the
    // 300 and the 700 before any test starts.
    CachedApply::apply(b.db(), {&b.md->taACBal(), &b.md->taACChartCurBal()});
}

class ClosingStock : public ::testing::Test {
protected:
    PostingBooks b;
    void SetUp() override { addStockMovements(b); }
};

TEST_F(ClosingStock, ValueOfAPeriodMovesThatPeriodAndEveryLaterOne)
{
    struct Case {
        const char *period;
        qint64 value, difference;
    };
    // Worked cases: "06" already adds up to 300 + 700 = 1,000, so a value of 1,500 gives +500 and
    // 400 gives -600; "01" comes before the first movement in "02", so 50 gives +50; "12" already
    // holds 1,000, so the difference is 0.
    for (const Case &c : {Case{"06", 1500, 500}, Case{"06", 400, -600}, Case{"01", 50, 50}, Case{"12", 1000, 0}}) {
        SCOPED_TRACE(c.period);
        // Each case gets its own books, so one case's difference never lands on the next case's
        // starting figures; the fixture's b is not used here.
        PostingBooks fresh;
        addStockMovements(fresh);

        const QString period = QString::fromLatin1(c.period);
        const QStringList codes = periods::periodCodes(12);
        // The year-to-date of all twelve periods is kept from before the change, so the check
        // below can tell which periods moved.
        QList<Money> before;
        for (const QString &p : codes)
            before << fresh.yearToDate(stock, p);
        const Money movementBefore = fresh.movement(stock, period);

        EXPECT_EQ(closingstock::setValue(*fresh.md, period, whole(c.value)), whole(c.difference));
        EXPECT_EQ(fresh.yearToDate(stock, period), whole(c.value));
        EXPECT_EQ(fresh.movement(stock, period), movementBefore + whole(c.difference));
        // Two-digit codes compare as text in period order. For "06" and 1,500, periods "06" to
        // "12" each rise by 500 and "01" to "05" keep their figures.
        for (int i = 0; i < codes.size(); ++i)
            EXPECT_EQ(fresh.yearToDate(stock, codes[i]), before[i] + (codes[i] >= period ? whole(c.difference) : Money()))
                << codes[i].toStdString();
        // The running balance starts from the 1,000 of the two movements and moves by the same
        // difference as the period.
        EXPECT_EQ(fresh.runningBalance(stock), whole(1000 + c.difference));
        // Reading the value back through computedValue gives the figure that was just set.
        EXPECT_EQ(closingstock::computedValue(fresh.db(), stock, period), whole(c.value));
        EXPECT_TRUE(fresh.consistent());
    }
}

TEST_F(ClosingStock, TheComputedValueChangesNothing)
{
    // The computed value at "06" is the sum of the movements up to that period: 300 in "02" plus
    // 700 in "05".
    EXPECT_EQ(closingstock::computedValue(b.db(), stock, QStringLiteral("06")), whole(1000));
    const QString before = b.snapshot();
    // Setting the value the movements already give returns a zero difference, and the equal
    // snapshot shows nothing was written.
    EXPECT_EQ(closingstock::setValue(*b.md, QStringLiteral("06"), whole(1000)), Money());
    EXPECT_EQ(b.snapshot(), before);
}

TEST_F(ClosingStock, UnknownPeriodOrNoAccountIsRefusedWithNothingStored)
{
    QString before = b.snapshot();
    // These books have no period "13", so the call throws before anything is stored.
    EXPECT_THROW(closingstock::setValue(*b.md, QStringLiteral("13"), whole(5)), std::invalid_argument);
    EXPECT_EQ(b.snapshot(), before);

    // These books never go through addStockMovements, so StockClosing1 names no account and there
    // is nothing to post to.
    PostingBooks bare; // no control accounts record
    before = bare.snapshot();
    EXPECT_THROW(closingstock::setValue(*bare.md, QStringLiteral("06"), whole(5)), std::invalid_argument);
    EXPECT_EQ(bare.snapshot(), before);
}

TEST_F(ClosingStock, ProposedPeriodHoldsTodayElseTheLast)
{
    // The year is read once and reused for each date; proposedPeriod works only from this list and
    // the session's today.
    const QList<periods::Period> year = periods::list(b.db());
    struct Case {
        QDate today;
        const char *period;
    };
    // A today inside the year picks its own period, down to the first and last day; a today after
    // or before the year falls back to the last period, "12".
    for (const Case &c : {Case{QDate(2026, 3, 15), "03"}, Case{QDate(2026, 1, 1), "01"},
                          Case{QDate(2026, 12, 31), "12"}, Case{QDate(2027, 2, 1), "12"},
                          Case{QDate(2025, 6, 1), "12"}}) {
        b.session.today = c.today;
        EXPECT_EQ(closingstock::proposedPeriod(year, b.session), QString::fromLatin1(c.period))
            << c.today.toString(Qt::ISODate).toStdString();
    }
    // An empty year proposes no period at all.
    EXPECT_EQ(closingstock::proposedPeriod({}, b.session), QString());
}

} // namespace
