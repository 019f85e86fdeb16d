// The program's opening sequence: busy cursor, splash, the interface language of the INI file,
// the data folder opened and brought up to date, the logon, the first-user prompts, then the
// main window. Answers the process exit code.
#pragma once

class Database;
class TMainForm;

int runProgram(int argc, char **argv);

// Whether the books are still to be given their company: no company record, or one that names
// neither the company nor its currency. New books have none; cleared books may hold one with no
// more than the data version and the year (stamped when they were opened again, or set right
// after Clear All Data), and count as new all the same.
[[nodiscard]] bool companyDetailsMissing(Database &db);

// Books whose company details are missing: the Company Information, Currency File and System
// Numbers File commands run one after the other, each through its own rights gate, for the first
// user to fill in.
void askForCompanyDetails(TMainForm &mainForm, Database &db);
