// The receivable and payable journal reports and voucher lists, read from ARJNL.DB (ApJnl.db).
#pragma once

#include "reports/partychoices.h"
#include "reports/reportmodel.h"

#include <QDate>

class Database;

struct PartyJournalCriteria {
    QString from; // empty: from the first code
    QString to;   // empty: to the last code
    QDate fromDate; // null: 1 January 1900
    QDate toDate;   // null: 1 January 2999
    bool skipEmpty = true; // only the parties with a journal row in the dates
};

// "Account Receivable Journal Report" ("Account Payable Journal Report"): a group per customer
// (vendor) whose header carries the code, name and opening balance (a customer's OpeningBal plus
// the journal before the From Date; a vendor's journal before it less its OpeningBal, so debits
// are positive), rows JnlDate, BillNo, JnlNo, TotalDr, TotalCr and the running Balance for the
// rows of the dates with a debit or credit, by date and number; footer and summary the sums.
[[nodiscard]] ReportModel arJournal(Database &db, const PartyJournalCriteria &criteria);
[[nodiscard]] ReportModel apJournal(Database &db, const PartyJournalCriteria &criteria);

struct JournalVoucherCriteria {
    QString fromJournal; // empty: the lowest number
    QString toJournal;   // empty: the highest number
};

// The voucher behind each receivable (payable) journal number, a page each: the party's code and
// name, the number, date, memo and invoice numbers in the header; the ledger voucher's lines
// (AccountCode, AccountName, Dr, Cr) once; the invoice memo, the cheque number and the sums in the
// footer.
[[nodiscard]] ReportModel arVoucherList(Database &db, const JournalVoucherCriteria &criteria);
[[nodiscard]] ReportModel apVoucherList(Database &db, const JournalVoucherCriteria &criteria);

// The journal numbers of the receivable (payable) journal in order, each described by its date,
// party, cheque and invoice numbers, as the voucher list dialogs offer them.
[[nodiscard]] QVector<PartyChoice> journalChoices(Database &db, PayeeKind kind);
