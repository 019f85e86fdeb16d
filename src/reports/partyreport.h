// What the receivable and payable reports share: the tables of each side, the heading of a
// report over a range of customers or vendors, and the columns of a party's group line.
#pragma once

#include "reports/partychoices.h"
#include "reports/reportcriteria.h"
#include "reports/reportmodel.h"

class Database;

// The tables of one side of the books; the receivable side and its payable twin.
struct PartySide {
    PayeeKind kind;
    QString parties;   // "client" / "vendor"
    QString code;      // "ClientCode" / "VendorCode"
    QString openItems; // "Arunpay" / "ApUnpay"
    QString journal;   // "ARJNL" / "ApJnl"
    QString payments;  // "ARPAID" / "ApPaid"
    QString invoices;  // "INVOICE" / "PURCHASE": the invoice memo of a journal row's bill
};
[[nodiscard]] const PartySide &customerSide();
[[nodiscard]] const PartySide &vendorSide();

// A model with its names, title, company, "Print Range:" (the code range with the file's first and
// last codes for open ends, then rangeSuffix) and "Currency:".
[[nodiscard]] ReportModel partyReport(Database &db, const PartySide &side, const QString &name,
                                      const QString &templateName, const QString &titleKey, const CodeRange &range,
                                      const QString &rangeSuffix = {});

// The code and name columns of the side: "Customer Code", "Customer Name" or the vendor's.
[[nodiscard]] QVector<ReportColumn> partyColumns(const PartySide &side, int line = 0);

// "; from - to" of a date range, as a "Print Range:" goes on after the codes.
[[nodiscard]] QString dateRangeSuffix(const DateRange &dates);
