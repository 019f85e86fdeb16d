// The currencies and the company's local currency. A currency's rate is the number of local
// units worth one unit of it, so the local currency always has rate 1 and choosing another local
// currency rebases every rate. The company record holds the local currency's code and name.
#pragma once

#include "receivables/referencefiles.h"

#include <QString>

class Database;
class MasterData;
class Prompter;

namespace currencies {

using referencefiles::Outcome;

inline constexpr const char *DefaultLocalCode = "HKD";

// The name the default local currency gets in the current language: the text of "HKD" when the
// language file's "Language" says BIG5, the text of "RMB" when it says GB, else "Hong Kong
// Dollars".
[[nodiscard]] QString defaultLocalName(const Prompter &prompter);

// The local currency's code as stored in the company record; empty when there is none.
[[nodiscard]] QString localCurrency(Database &db);

// The currency window opening: when the company has no local currency, "HKD" becomes it. A
// stored "HKD" is taken as it is (its rate rebased to 1 with all the others); otherwise "HKD" is
// added at rate 1 under defaultLocalName(). No other currency is overwritten. The company record
// is inserted when the table is empty. One transaction: all of it or nothing. Done at once when
// there is a local currency already; Refused when a right is lacking (New of 24000 for the new
// currency, Edit of 24000 for a rebase, Edit of 29000 for the company), after "NoRight".
Outcome ensureLocalCurrency(MasterData &md);

// Choosing the local currency (the drop-down below the currency grid closed on a new one): a
// pending edit of the company record (the drop-down's) is dropped first. The same code as now
// does nothing; a code not in currency.db is refused with "NoRecord"; then the question
// "ChangeCur", where No leaves the company and every rate as they were. Yes sets the company's
// CurCode and CurName and rebases every rate: the others divided by the new local currency's old
// rate R, the new local one exactly 1 (the old local one ends at 1 / R). One transaction: the
// company and all the rates, or nothing (a lacking right refuses after "NoRight").
Outcome chooseLocalCurrency(MasterData &md, const QString &code);

// "E&xit" of the currency window: false with "InputCur" while the company has no local currency.
bool mayLeave(MasterData &md);

} // namespace currencies
