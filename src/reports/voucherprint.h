// Printed vouchers: transfer, income and expense vouchers of a voucher-number range, one voucher
// per page on a half sheet, with the company's letterhead, the voucher's lines and totals, and
// the signature captions.
#pragma once

#include "reports/reportmodel.h"
#include "books/voucherkinds.h"

class Database;

struct VoucherPrintCriteria {
    VoucherKind kind = VoucherKind::Transfer;
    QString fromVoucher; // empty: the lowest number
    QString toVoucher;   // empty: the highest number
};

// Columns AccountCode, AccountName, Dr, Cr, Remark. Each voucher is a group that starts a new
// page: its header says the number and date (and for income and expense vouchers the bank line),
// its rows are the voucher lines, its footer the memo or cheque number, the totals and the
// signature captions. Bounds given the wrong way round are swapped.
[[nodiscard]] ReportModel voucherPrint(Database &db, const VoucherPrintCriteria &criteria);
