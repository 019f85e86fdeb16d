// The chart of accounts as its window works it, for the window and the command line alike: the
// code proposed for a new account, the search for a free code, saving with its checks and the
// question when the code has been taken meanwhile, and deleting an account that has no balance.
// Each command passes its rights gate (function 20000) and asks its confirmation; every refusal
// has told the user why through the prompter. The account rules themselves (balance rows, the
// opening balance in step with the balances) hold in the data module whoever posts the record.
#pragma once

#include <QString>
#include <QStringList>

class Database;
class MasterData;

namespace chartofaccounts {

inline constexpr int ChartFunction = 20000;
inline constexpr int MaxCodeLength = 15;

// What a command came to: done, refused by a check or a right (the user has been told why), or
// stopped by a No to its question.
enum class Outcome { Done, Refused, Declined };

// The account type codes the window offers, in its order: balance sheet below "50", income
// "50" to "59", cost of sales "60" to "69", expenses "70" and above.
[[nodiscard]] const QStringList &accountTypes();

// The code "&Add" proposes: "1001" for an empty chart, else the code after the last one in code
// order ("1999" -> "2000", "A999" -> "1A000").
[[nodiscard]] QString proposeCode(Database &db);

// The first code from the candidate on, in increment order, that the stored chart does not hold.
[[nodiscard]] QString firstFreeCode(Database &db, const QString &candidate);

// "&Add" (New right): a new account under the proposed code, not a bank account, of type "10".
Outcome addAccount(MasterData &md);

// "&Edit" of the current account (Edit right): "NoRecord" on an empty chart, then the question
// "EditRecord" with the code.
Outcome editAccount(MasterData &md);

// The code box of a new account left: a code the chart holds silently becomes the first free one.
void leaveCode(MasterData &md);

// "&Save": an empty code ("InputCode") or name ("InputName") stores nothing. A new account whose
// code is stored by now (another workstation may have saved it) is offered the first free code
// with "UsedByReplace"; Yes stores it under that code, No stores nothing. The record stays in
// insert or edit whenever nothing was stored.
Outcome saveAccount(MasterData &md);

// "&Cancel": the question "AbortRecord"; Yes drops the insert or edit.
Outcome cancelAccount(MasterData &md);

// "&Delete" of the current account (Delete right): "NoRecord" on an empty chart, the question
// "DeleteRecord" with the code, then an account whose stored running balance is not zero is
// kept with "HaveBal". The account goes with all its balance rows; ledger lines that name it
// are not looked at.
Outcome deleteAccount(MasterData &md);

} // namespace chartofaccounts
