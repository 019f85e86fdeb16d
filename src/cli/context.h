// What one run of tamrik-cli works with: the global options, the session the rules read, the
// prompter that answers them, and the books, opened (and brought up to date) when a command
// first needs them, with the user logged on when one was given.
#pragma once

#include "cli/cliprompter.h"
#include "shell/datafolder.h"
#include "store/session.h"

#include <QDate>
#include <QStringList>
#include <memory>
#include <optional>

struct Command;
class CommandTable;
class Database;
class MasterData;

struct GlobalOptions {
    QString data;          // --data; empty: the program's default data folder
    QString user;          // --user or TAMRIK_USER, as the logon box takes it (upper case)
    QString password;      // --password or TAMRIK_PASSWORD, likewise
    QDate today;           // --today; null: the real date
    Language language = Language::English;
    bool assumeNo = false; // questions answered No
    bool json = false;     // results as JSON objects
    bool help = false;
    QStringList command;   // the command's words and arguments
};

// Reads the global options in front of the command; --json and --help are also taken after it.
// Throws CliError(BadInvocation).
[[nodiscard]] GlobalOptions parseGlobalOptions(const QStringList &arguments);

class CliContext {
public:
    // Reads the language files beside the program; throws LanguageFileError.
    CliContext(GlobalOptions options, const CommandTable &commands);
    ~CliContext();

    const GlobalOptions options;
    const CommandTable &commands;
    Session session;
    CliPrompter prompter;

    // The books of the data folder, opened on first use.
    Database &books();
    [[nodiscard]] const OpenedBooks &opened();
    // The data module over the books, made on first use and kept for the run (a batch of
    // vouchers shares it).
    MasterData &masterData();

    // Logs on the user of the global options once, when one was given; a refused logon throws
    // CliError(BadInvocation) with the logon's message key.
    void logOnIfGiven();
    // Throws CliError(BadInvocation) when nobody is logged on, unless the command may run
    // without a user (needsLogon false) and the data folder held no books before this run.
    void requireLogon(const Command &command);

private:
    std::optional<OpenedBooks> m_books;
    std::unique_ptr<MasterData> m_masterData; // after the books: released before them
    bool m_logonTried = false;
};
