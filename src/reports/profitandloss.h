// The profit and loss account of one accounting period, for the period and the year to date.
#pragma once

#include "reports/reportmodel.h"

class Database;

struct ProfitAndLossCriteria {
    QString period; // empty: the last period of the year
};

// Columns Name, CurrentPeriod, YearToDate. One group per section (income, cost of goods sold
// with the opening and closing stock, other income, sales, management and other expenses), each
// with its heading, the accounts with a movement or balance, and its totals; the summary is the
// net profit. Income is shown positive, costs and expenses as stored.
[[nodiscard]] ReportModel profitAndLoss(Database &db, const ProfitAndLossCriteria &criteria);
