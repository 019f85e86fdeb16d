// The balance sheet at the end of one accounting period, with the period's movements beside the
// year-to-date balances.
#pragma once

#include "reports/reportmodel.h"

class Database;

struct BalanceSheetCriteria {
    QString period; // empty: the last period of the year
};

// Columns Name, CurrentPeriod, YearToDate; zero amounts print as 0.00. Groups: current assets
// (type "15" without the opening-stock account), investments ("20"), fixed assets ("10"),
// accumulated depreciation ("18", closed by the total assets), short-term ("35") and long-term
// ("30") liabilities, owner's equities ("40"-"49" with the net profit and the net capital).
// Liabilities and equities are shown positive. The summary is the total of liabilities and
// equities.
[[nodiscard]] ReportModel balanceSheet(Database &db, const BalanceSheetCriteria &criteria);
