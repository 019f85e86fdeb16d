// The trial balance of one accounting period: every account with a movement in the period or a
// year-to-date balance, each split into debit and credit columns, with the column totals.
#pragma once

#include "reports/reportmodel.h"

class Database;

struct TrialBalanceCriteria {
    QString period; // empty: the last period of the year
};

// Columns AccountCode, AccountName, TempCurDr, TempCurCr (the period's movement), TempDr, TempCr
// (the year-to-date balance); a debit shows in the Dr column, a credit as a positive amount in
// the Cr column, the other one empty. The closing stock account is never listed. The summary
// holds the four column totals.
[[nodiscard]] ReportModel trialBalance(Database &db, const TrialBalanceCriteria &criteria);
