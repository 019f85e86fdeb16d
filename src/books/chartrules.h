// The chart of accounts rules (acchart.db through taACChart, its balance rows through
// taACChartBal): a new account gets its balance rows, and the opening balance keeps the running
// balance, the opening row and every period's year-to-date balance in step. Both datasets write
// straight through.
#pragma once

#include "base/money.h"

class MasterData;
class Dataset;

class ChartRules {
public:
    explicit ChartRules(MasterData &md);

private:
    void beforePost(Dataset &account);
    void appendBalanceRows(const QString &account);

    MasterData &m_md;
    // The opening the account had when it went into edit (0 for a new one): the year-to-date
    // balances already hold it.
    Money m_rememberedOpening;
    // The opening before the latest change, so the running balance moves by each change once.
    Money m_openingBefore;
};
