// Seeding new books from the default chart "ACCHART.DB" that ships beside the program: every
// account of it enters the chart through the account rules (so each gets its balance rows), its
// second-language name in the language the interface speaks, and the control accounts record
// receives its twenty default codes. Offered at start when the chart is empty ("AppendAC"), and
// run by `tamrik-cli init --default-chart`.
#pragma once

class Database;
class MasterData;

namespace defaultchart {

// True when the chart holds no account: only then is the default chart offered.
[[nodiscard]] bool chartIsEmpty(Database &db);

// Fills the chart from the default chart, in its file order, then stores the default control
// accounts, all in one transaction. The second-language name follows the language file's
// "Language" text: "BIG5" takes the Traditional Chinese name, "GB" the Simplified one, any
// other the English name. Answers the number of accounts added; 0 and nothing stored when the
// control accounts record refused (the user has been told why). Throws ProgramTableError when
// the default chart cannot be read, DbError when an account is in the chart already.
int seed(MasterData &md);

} // namespace defaultchart
