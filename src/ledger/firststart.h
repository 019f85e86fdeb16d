// What new books are asked for after the logon: an accounting year while the company record
// has no first day of the year or there are no periods (the chart's own question is
// defaultchart::chartIsEmpty).
#pragma once

class Database;

namespace firststart {

// True when the company record holds the first day of the year.
[[nodiscard]] bool companyHasStartDate(Database &db);

// True when the accounting year dialog is due: no first day of the year, or no period.
[[nodiscard]] bool needsAccountingYear(Database &db);

} // namespace firststart
