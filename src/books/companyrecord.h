// The company record (company.db): the single row with the company's details, the dates of the
// accounting year and the data version. A record this program makes carries the current data
// version from the start, so the next opening never takes new books for old ones and rebuilds them.
#pragma once

class Dataset;

// The data version this program writes; a stamp at or below OldDataVersion is converted.
inline constexpr const char *CurrentDataVersion = "2.91";
inline constexpr const char *OldDataVersion = "2.90";

// The defaults of a company record being inserted: the current data version in `Ver`. Whoever
// makes the record (the data module's taCompany, the accounting year set-up) calls this.
void setNewCompanyDefaults(Dataset &company);
