// A customer's or vendor's opening balance is part of its current balance: while the record is
// inserted or edited, every change of `OpeningBal` moves `CurrentBal` by that change, exactly
// once, however often the amount is typed over or recomputed from the opening invoices. The
// invoices and payments move `CurrentBal` by their own rules; this one keeps the opening part.
#pragma once

#include "base/money.h"

class Dataset;

class OpeningBalanceRule {
public:
    // Hangs the rule on a dataset of client.DB or vendor.DB that writes straight through.
    explicit OpeningBalanceRule(Dataset &party);
    OpeningBalanceRule(const OpeningBalanceRule &) = delete;
    OpeningBalanceRule &operator=(const OpeningBalanceRule &) = delete;

private:
    // The opening balance that `CurrentBal` already holds: the stored one when editing began,
    // then each amount set since; zero for a new record.
    Money m_remembered;
};
