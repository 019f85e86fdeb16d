// The commands of tamrik-cli: each has an operation name ("user.add": the words of its command
// line joined by dots, and its "op" in a batch), its parameters, and a function that does the
// work on the books and returns the result fields. A command line and a batch line both become
// the same Args, so every command works the same way in both.
//
// A command group lives in a file of its own (usercommands.cpp, ...) that ends with one line
// registering it:
//     const CommandGroup registered(addUserCommands);
// Nothing else in the program needs to change to add a command.
#pragma once

#include "cli/jsonwriter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

class CliContext;

enum class ExitCode { Done = 0, Refused = 1, BadInvocation = 2, DataError = 3 };

// A failure with its exit code, its message key and the English text.
class CliError : public std::runtime_error {
public:
    CliError(ExitCode code, QString key, const QString &text)
        : std::runtime_error(text.toStdString()), code(code), key(std::move(key)), text(text)
    {
    }
    ExitCode code;
    QString key;
    QString text;
};

// A bad invocation: a missing or malformed argument, an unknown option.
[[noreturn]] void badUsage(const QString &text);

struct Param {
    enum class Kind {
        Positional, // a word after the command: "ID"
        Value,      // --start-date 2026-01-01
        Flag,       // --default-chart
        Pairs,      // --where FIELD=VALUE, repeatable: an object of fields
    };
    QString name;        // the batch field; the option is "--" + name with "_" as "-"
    Kind kind = Kind::Positional;
    QString placeholder; // as --help shows the value: "D", "N", "FIELD=VALUE"
    bool required = false;
    QString help;
};

// The arguments of one operation: the fields of a batch line, or of a command line read by the
// command's parameters. Accessors throw CliError(BadInvocation) for a missing or malformed value.
class Args {
public:
    explicit Args(QJsonObject fields) : m_fields(std::move(fields)) {}
    [[nodiscard]] bool has(const QString &name) const;
    [[nodiscard]] QString string(const QString &name, const QString &fallback = {}) const; // text or number
    [[nodiscard]] QString required(const QString &name) const;
    [[nodiscard]] std::optional<int> integer(const QString &name) const;
    [[nodiscard]] bool flag(const QString &name) const;
    [[nodiscard]] QJsonObject object(const QString &name) const;
    [[nodiscard]] QStringList list(const QString &name) const; // an array, or text split at commas
    // An array of objects (what names them in a complaint: "line"), or the JSON text of one as
    // the command line gives it; empty when absent.
    [[nodiscard]] QJsonArray objects(const QString &name, const QString &what) const;
    [[nodiscard]] const QJsonObject &fields() const { return m_fields; }

private:
    QJsonObject m_fields;
};

// What an operation gives back: the result fields (after "ok" and "op"), and the text printed
// without --json; without a text, the fields are printed (or "Done." when there are none).
struct Output {
    JsonWriter fields;
    std::optional<QString> text;
    // Set by a command that writes its own result lines (batch): nothing more is written and
    // this is the exit code.
    std::optional<ExitCode> writtenWithCode;
    // A result that is a failure all the same (verify finding damage): its fields and text are
    // written, then the failure as any other, with its exit code.
    std::optional<CliError> failure;
};

struct Command {
    QString op;
    QString summary;
    QVector<Param> params;
    // Reading or changing existing books always needs a logged-on user; a command without
    // this flag may also run without one on a data folder that holds no books yet (init).
    bool needsLogon = false;
    QString note;            // an extra line for --help
    std::function<Output(CliContext &, const Args &)> run;

    [[nodiscard]] QString usage() const;
    // Reads the words after the command name; throws CliError(BadInvocation).
    [[nodiscard]] Args parse(const QStringList &words) const;
    // Checks the fields of a batch line against the parameters.
    [[nodiscard]] Args check(const QJsonObject &fields) const;
};

class CommandTable {
public:
    void add(Command c);
    [[nodiscard]] const Command *find(const QString &op) const;
    // The command named by the leading words of a command line ("user add ..." -> "user.add");
    // taken tells how many words named it.
    [[nodiscard]] const Command *match(const QStringList &words, int *taken) const;
    [[nodiscard]] const std::map<QString, Command> &commands() const { return m_commands; }

    // Every registered group's commands.
    [[nodiscard]] static CommandTable build();

private:
    std::map<QString, Command> m_commands;
};

// Registers a command group's function at start-up; see the top of this file.
class CommandGroup {
public:
    using Add = void (*)(CommandTable &);
    explicit CommandGroup(Add add);
};
