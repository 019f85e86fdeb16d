// Running sums: float amounts are cut to 4 decimals one by one, so the total is exact.
#include "base/fixedsum.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>
#include <limits>

TEST(FixedSum, AddsFloatAmountsWithoutDrift)
{
    FixedSum sum;
    for (int i = 0; i < 1000; ++i)
        sum.add(0.1);
    EXPECT_EQ(sum.total(), Money::fromWhole(100));
}

TEST(FixedSum, RoundsEachAmountToFourDecimalsBeforeAdding)
{
    struct Row {
        double amount;
        std::int64_t units;
    };
    const Row rows[] = {
        {0.00005, 1}, {-0.00005, -1}, {0.00004, 0}, {0.1 + 0.2, 3000},
        {123456789.1234, 1234567891234}, {-1234.56785, -12345679},
    };
    for (const Row &r : rows) {
        FixedSum sum;
        sum.add(r.amount);
        EXPECT_EQ(sum.total().units(), r.units) << r.amount;
    }
    // Two half units are two units, not the one a float sum would round to.
    FixedSum halves;
    halves.add(0.00005);
    halves.add(0.00005);
    EXPECT_EQ(halves.total().units(), 2);
}

TEST(FixedSum, MixesExactAndFloatAmounts)
{
    FixedSum sum;
    sum.add(Money::fromUnits(12345));
    sum.add(-0.5);
    sum.add(Money::fromWhole(-1));
    EXPECT_EQ(sum.total(), Money::fromUnits(12345 - 5000 - 10000));
}

TEST(FixedSum, RefusesAnAmountBeyondAnyBalance)
{
    FixedSum sum;
    EXPECT_THROW(sum.add(1e300), MoneyOverflow);
    EXPECT_THROW(sum.add(std::numeric_limits<double>::quiet_NaN()), MoneyOverflow);
}
