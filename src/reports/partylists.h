// The customer and vendor information lists and the customer mailing labels: every customer
// (vendor) of a code range in code order, inactive ones too, each printed as a block of its
// name, address and contacts rather than across columns. The columns hold the same fields one
// to a cell, which is what a file of the report carries.
#pragma once

#include "reports/reportmodel.h"

class Database;

struct PartyListCriteria {
    QString from; // empty: from the first code
    QString to;   // empty: to the last code
};

// "Customer Information Report": code, name, currency, Chinese name, the three address lines,
// class, salesman, ship-to, contact, direct line, telephone, fax, e-mail and web site.
[[nodiscard]] ReportModel customerInformationList(Database &db, const PartyListCriteria &criteria);
// "Vendor Information Report": the same without currency, Chinese name, class, salesman and ship-to.
[[nodiscard]] ReportModel vendorInformationList(Database &db, const PartyListCriteria &criteria);
// One label per customer: name, the three address lines (an empty one keeps its line) and
// "Attn:" with the contact person. The labels print no "Print Range:".
[[nodiscard]] ReportModel customerMailingLabels(Database &db, const PartyListCriteria &criteria);
