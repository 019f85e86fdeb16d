// Printed vouchers: transfer, income and expense vouchers of a voucher-number range, one voucher
// per page on a half sheet, with the company's letterhead and the voucher's lines and totals; the
// signature captions stand in the page footer of the voucher layouts.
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
// its rows are the voucher lines, its footer the memo or cheque number and the totals. The title
// is "VOUCHER", "INCOME VOUCHER" or "EXPENSES VOUCHER", the document name "Transfer Voucher",
// "Income Voucher" or "Expenses Voucher". Bounds given the wrong way round are swapped.
[[nodiscard]] ReportModel voucherPrint(Database &db, const VoucherPrintCriteria &criteria);
