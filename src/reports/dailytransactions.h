// The daily transaction report: every voucher with a journal row in a date range, printed whole.
#pragma once

#include "reports/reportmodel.h"

#include <QDate>

class Database;

struct DailyTransactionCriteria {
    QDate from; // null: 1 January 1900
    QDate to;   // null: 1 January 2999
};

// Columns JnlDate, AccountCode, AccountName, Dr, Cr on the first printed line of a row and
// Period, JnlNo, Remark on the second. One group per voucher (JnlNo order) holding every journal
// row of that voucher, also rows dated outside the range; the summary totals Dr and Cr.
[[nodiscard]] ReportModel dailyTransactions(Database &db, const DailyTransactionCriteria &criteria);
