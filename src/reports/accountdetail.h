// The account detail report: per account of a code range, the opening balance before the period
// range, every journal line of the range with a running balance, and the range's totals.
#pragma once

#include "reports/reportcriteria.h"
#include "reports/reportmodel.h"

class Database;

struct AccountDetailCriteria {
    QString fromAccount;        // empty: open
    QString toAccount;          // empty: open
    QString fromPeriod = firstPeriodCode(); // the opening balance is brought forward; empty: "00"
    QString toPeriod;           // empty: the last period
    bool skipNoTransaction = true; // leave out accounts without a journal line in the range
};

// Columns AccountCode, AccountName (printed by the group header only); JnlDate, JnlNo,
// InvoiceNo, Dr, Cr, Balance; Remark on the line below; Party (customer or vendor code and name)
// below that. One group per account: the header carries code, name and the opening balance in
// Balance, the footer the sums of Dr and Cr. Lines are in date, voucher and item order; the
// running balance starts from the opening balance and adds Dr - Cr exactly to 4 decimals.
[[nodiscard]] ReportModel accountDetail(Database &db, const AccountDetailCriteria &criteria);
