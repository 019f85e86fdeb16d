// The program's opening sequence: busy cursor, splash, the interface language of the INI file,
// the data folder opened and brought up to date, the logon, the first-user prompts, then the
// main window. Answers the process exit code.
#pragma once

int runProgram(int argc, char **argv);
