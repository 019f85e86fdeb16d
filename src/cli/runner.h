// Running one operation and reporting it: the logon and the logon check before the command, the
// result as a JSON object (--json, and every line of a batch) or as text, and every failure
// turned into its exit code, message key and English text, one line on stderr.
#pragma once

#include "cli/command.h"

#include <functional>

class CliContext;

enum class ResultForm { Text, Json };

// Logs on when a user was given, checks the command's need of a user, runs it.
Output runCommand(CliContext &ctx, const Command &command, const Args &args);

// Runs the work and writes its result under the operation's name; answers the exit code.
ExitCode report(CliContext &ctx, const QString &op, ResultForm form, const std::function<Output()> &work);

// Writes a line to stdout or stderr, flushed at once so that results stream.
void writeOut(const QString &line);
void writeErr(const QString &line);
