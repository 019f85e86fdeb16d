// The program's opening sequence: busy cursor, splash, the interface language of the INI file,
// the data folder opened and brought up to date, the logon, the first-user prompts, then the
// main window. Answers the process exit code.
#pragma once

class Database;
class TMainForm;

int runProgram(int argc, char **argv);

// Books whose company details are missing: the Company Information, Currency File and System
// Numbers File commands run one after the other, each through its own rights gate, for the first
// user to fill in.
void askForCompanyDetails(TMainForm &mainForm, Database &db);
