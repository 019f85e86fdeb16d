// Fixed-point running sum: the rounding to 4 decimals is Money's, the addition is exact.
#include "base/fixedsum.h"

void FixedSum::add(double amount)
{
    add(Money::fromDoubleRounded(amount));
}

void FixedSum::add(Money amount)
{
    m_total += amount;
}
