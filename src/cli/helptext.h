// The text of --help: the whole program, or one command, drawn from the command table so that
// every command documents itself as it lands.
#pragma once

#include <QString>

struct Command;
class CommandTable;

[[nodiscard]] QString programHelp(const CommandTable &table);
[[nodiscard]] QString commandHelp(const Command &command);
