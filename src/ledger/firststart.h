// What new books are asked for after the logon: their company details while the company record
// names neither company nor currency, an accounting year while the company record
// has no first day of the year or there are no periods (the chart's own question is
// defaultchart::chartIsEmpty).
#pragma once

class Database;

namespace firststart {

// Whether the books are still to be given their company: no company record, or one that names
// neither the company nor its currency. New books have none; cleared books may hold one with no
// more than the data version and the year (stamped when they were opened again, or set right
// after Clear All Data), and count as new all the same.
[[nodiscard]] bool companyDetailsMissing(Database &db);

// True when the company record holds the first day of the year.
[[nodiscard]] bool companyHasStartDate(Database &db);

// True when the accounting year dialog is due: no first day of the year, or no period.
[[nodiscard]] bool needsAccountingYear(Database &db);

} // namespace firststart
