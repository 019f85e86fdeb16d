// The statements a customer receives and the payment history: over a code range of customers and
// a date range (null dates are the far ends of the calendar; reversed bounds are swapped).
#pragma once

#include "reports/reportmodel.h"

#include <QDate>

class Database;

struct StatementCriteria {
    QString from;    // empty: from the first customer
    QString to;      // empty: to the last customer
    QDate fromDate;
    QDate toDate;
    QDate issueDate; // null: the To Date (the statement) or today (the outstanding statement)
};

// "STATEMENT": a page group per customer of the range, each on a new page, also one without
// movements. Header: "To:" with the name, address, telephone and fax, then the opening line
// (From Date, "Opening Balance", OpeningBal plus the journal before the From Date). Rows: the
// customer's receivable journal rows of the dates with a debit or credit, by date then bill:
// JnlDate, Description ("Invoice", "Payment", "SR"), BillNo, TotalDr, TotalCr and the running
// Balance. Footer: the sums of Debit and Credit. The page footer band holds the five aging boxes
// as at the Issue Date over the open items invoiced on or before it.
[[nodiscard]] ReportModel customerStatement(Database &db, const StatementCriteria &criteria);

// The outstanding invoice statement: a page group per customer with an open item invoiced in the
// dates whose ItemTotal - Paid is over 0.005 or under -0.0005; rows InvoiceDate, Description,
// InvoiceNo, InvoiceAmount (net of both discounts), Paid, Balance; footer their sums.
[[nodiscard]] ReportModel customerOutstandingStatement(Database &db, StatementCriteria criteria, QDate today);

// "Customer Payment History Report": a group per customer with a payment ("PM") in the dates;
// a row per payment (JnlNo, JnlDate, ChequeNo, Memo) with the invoices it paid listed under it
// (InvoiceNo, InvoiceDate, ItemTotal, Paid, Pay and "Sub-Total:"); footer "Total:", summary
// "Grand Total:", each the sum of Pay.
[[nodiscard]] ReportModel customerPayments(Database &db, const StatementCriteria &criteria);
