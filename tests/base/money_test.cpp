// Money: exact arithmetic, rounding half away from zero, overflow as an error, typed-amount parsing.
#include "base/money.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>
#include <limits>

TEST(Money, ParsesTypedAmounts)
{
    // Each case pairs typed text with its expected units; the cases show four decimal places per
    // unit, so "1234.5" is 12345000. Parentheses mean negative, as in "(12.00)" giving -120000. A
    // fifth decimal rounds half away from zero: "0.00005" gives 1, "-0.00005" gives -1 and
    // "0.00004" gives 0.
    struct Case { const char *text; std::int64_t units; };
    const Case cases[] = {
        {"1,234.50", 12345000}, {"1234.5", 12345000}, {"0", 0}, {"-0.01", -100},
        {"(12.00)", -120000}, {".5", 5000}, {"+7", 70000}, {"1,234,567.8912", 12345678912},
        {"0.00005", 1}, {"-0.00005", -1}, {"0.00004", 0}, {"  42  ", 420000},
    };
    for (const auto &c : cases) {
        QString err;
        const auto m = Money::parse(QString::fromUtf8(c.text), &err);
        // ASSERT ends the test at the first failure, so the next line never dereferences an empty
        // optional; err is printed to show why the parse failed.
        ASSERT_TRUE(m.has_value()) << c.text << ": " << err.toStdString();
        EXPECT_EQ(m->units(), c.units) << c.text;
    }
}

TEST(Money, RefusesBadTextWithAClearReason)
{
    // Every text must be refused with a non-empty reason. The cases include a misplaced grouping
    // comma ("1,23.00"), two points, exponent notation, a lone sign, and digits beyond the int64
    // range of units.
    for (const char *text : {"12a", "", "1e400", "-", "1,23.00", "1.2.3", "99999999999999999999", "abc"}) {
        QString err;
        EXPECT_FALSE(Money::parse(QString::fromUtf8(text), &err).has_value()) << text;
        EXPECT_FALSE(err.isEmpty()) << text;
    }
}

TEST(Money, RoundsHalfAwayFromZero)
{
    // round(2) keeps two of the four decimals. 12345 (1.2345) drops to 12300, 12350 (1.2350) rises
    // to 12400, and negatives mirror positives, so -12350 becomes -12400.
    EXPECT_EQ(Money::fromUnits(12345).round(2), Money::fromUnits(12300));
    EXPECT_EQ(Money::fromUnits(12350).round(2), Money::fromUnits(12400));
    EXPECT_EQ(Money::fromUnits(-12350).round(2), Money::fromUnits(-12400));
    EXPECT_EQ(Money::fromUnits(-12349).round(2), Money::fromUnits(-12300));
    EXPECT_EQ(Money::fromDoubleRounded(0.00005).units(), 1);
    EXPECT_EQ(Money::fromDoubleRounded(-0.00005).units(), -1);
    // timesRounded rounds the product to whole units: 1 × 0.5 = 0.5 units rounds away from zero to
    // 1, and -1 × 0.5 rounds to -1.
    EXPECT_EQ(Money::fromUnits(100).timesRounded(0.5), Money::fromUnits(50));
    EXPECT_EQ(Money::fromUnits(1).timesRounded(0.5), Money::fromUnits(1));
    EXPECT_EQ(Money::fromUnits(-1).timesRounded(0.5), Money::fromUnits(-1));
}

TEST(Money, SumsAreExactWhereDoublesDrift)
{
    // A default-constructed Money is zero, which is where the sum starts.
    Money sum;
    double drift = 0;
    for (int i = 0; i < 1000; ++i) {
        // The result is dereferenced without a check because "0.10" is among the texts that parse.
        sum += *Money::parse(u"0.10");
        drift += 0.10;
    }
    EXPECT_EQ(sum, Money::fromWhole(100));
    EXPECT_NE(drift, 100.0); // the reason money is not a double
    // toString() shows all four decimals. toString(2) rounds first: -5 units (-0.0005) becomes
    // zero and is shown without a sign, and -12345 becomes "-1.23".
    EXPECT_EQ(sum.toString(), "100.0000");
    EXPECT_EQ(Money::fromUnits(-5).toString(2), "0.00");
    EXPECT_EQ(Money::fromUnits(-12345).toString(2), "-1.23");
}

TEST(Money, OverflowIsAnErrorNotAWrap)
{
    const Money max = Money::fromUnits(std::numeric_limits<std::int64_t>::max());
    EXPECT_THROW(max + Money::fromUnits(1), MoneyOverflow);
    // Negating max gives the int64 minimum plus one, so subtracting 2 goes one past the minimum.
    EXPECT_THROW(-max - Money::fromUnits(2), MoneyOverflow);
    EXPECT_THROW((void)max.times(2), MoneyOverflow);
    // fromWhole scales by 10000 units per whole (fromWhole(100) equals "100.0000" above), so max /
    // 100 whole amounts to about 100 times the largest unit count.
    EXPECT_THROW(Money::fromWhole(std::numeric_limits<std::int64_t>::max() / 100), MoneyOverflow);
    // 1e300 is far outside the unit range, and fromDoubleRounded throws MoneyOverflow instead of
    // converting.
    EXPECT_THROW(Money::fromDoubleRounded(1e300), MoneyOverflow);
}
