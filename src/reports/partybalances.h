// The balance, outstanding invoice and aging reports of customers and vendors. All read the
// customer (vendor) file and its open items over a code range, in code order; amounts are in the
// local currency.
#pragma once

#include "reports/partylists.h"

#include <QDate>

class Database;

struct CustomerBalanceCriteria {
    QString from;
    QString to;
    QDate asAt;             // null: no upper date limit
    bool printZero = true;  // also customers whose balance is exactly zero
};

// "Customer Balance Report": ClientCode, EName, Balance = OpeningBal + the receivable journal's
// Dr - Cr dated up to the As-at date; summary "Total Amount:" of the printed balances.
[[nodiscard]] ReportModel customerBalance(Database &db, const CustomerBalanceCriteria &criteria);
// "Vendor Balance Report": VendorCode, EName and the stored CurrentBal, zero balances too.
[[nodiscard]] ReportModel vendorBalance(Database &db, const PartyListCriteria &criteria);

// "Customer Outstanding Invoice Report" ("Outstanding Vendor Invoice Report"): a group per party
// with open items whose foreign balance net of both discounts is beyond half a cent either way,
// its header the party's code, name, contact and telephone, its rows InvoiceNo, InvoiceDate,
// DueDate, ItemTotal, Paid, Balance (local ItemTotal - Paid) by invoice date, its footer "Total
// Amount:"; summary "Grand Total:". A party without such an item has no group.
[[nodiscard]] ReportModel customerUnpaid(Database &db, const PartyListCriteria &criteria);
[[nodiscard]] ReportModel vendorUnpaid(Database &db, const PartyListCriteria &criteria);

// "Customer Aging Report" as at today: one row per customer whose CurrentBal is over half a cent,
// with its open items' ItemTotal - Paid in the five aging columns by due date (an empty bucket
// prints nothing); summary "Total Amount:" per column. Printed in landscape.
[[nodiscard]] ReportModel customerAging(Database &db, const PartyListCriteria &criteria, QDate today);
