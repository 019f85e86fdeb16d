// The running balance of listings and of the transaction auditor. Every amount is cut to 4 decimals
// (half away from zero) before it is added, so a long column of amounts from a float source adds
// up exactly instead of drifting.
#pragma once

#include "base/money.h"

class FixedSum {
public:
    // An amount from a float source; throws MoneyOverflow when it is beyond any amount.
    void add(double amount);
    void add(Money amount);
    [[nodiscard]] Money total() const { return m_total; }

private:
    Money m_total;
};
