// The chart of accounts list: every account of a code range with its type and remark.
#pragma once

#include "reports/reportmodel.h"

class Database;

struct ChartListCriteria {
    QString fromAccount; // empty: from the first account
    QString toAccount;   // empty: to the last account
};

// Columns AccountCode, AccountName, TypeName (the type's name for the fifteen account types,
// empty for any other code), Remark; one group of detail rows in code order.
[[nodiscard]] ReportModel chartOfAccountsList(Database &db, const ChartListCriteria &criteria);
