// tamrik-cli: the books without the windows. Reads the global options, finds the command named
// by the first words, and runs it through the same rules as the windows; see docs/cli.md.
#include "cli/context.h"
#include "cli/helptext.h"
#include "cli/runner.h"
#include "shell/librarymessages.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <optional>

namespace {

// The commands whose names start with the word: "user" -> "user add", "user delete", ...
QStringList commandsOf(const CommandTable &table, const QString &word)
{
    QStringList out;
    for (const auto &[op, c] : table.commands())
        if (op.startsWith(word + u'.'))
            out << c.usage();
    return out;
}

int run(const QStringList &arguments)
{
    const CommandTable table = CommandTable::build();
    GlobalOptions options;
    try {
        options = parseGlobalOptions(arguments);
    } catch (const CliError &e) {
        writeErr(e.key + QStringLiteral(": ") + e.text);
        return int(e.code);
    }

    int taken = 0;
    const Command *command = table.match(options.command, &taken);
    if (options.help) {
        writeOut(command ? commandHelp(*command) : programHelp(table));
        return int(ExitCode::Done);
    }
    if (options.command.isEmpty()) {
        writeErr(QStringLiteral("BadUsage: no command given; see tamrik-cli --help"));
        return int(ExitCode::BadInvocation);
    }
    if (!command) {
        const QStringList related = commandsOf(table, options.command.first());
        writeErr(related.isEmpty()
                     ? QStringLiteral("UnknownCommand: no command \"%1\"; see tamrik-cli --help").arg(options.command.first())
                     : QStringLiteral("BadUsage: %1 needs one of: %2").arg(options.command.first(), related.join(QStringLiteral("; "))));
        return int(ExitCode::BadInvocation);
    }

    std::optional<CliContext> context;
    try {
        context.emplace(options, table);
    } catch (const std::exception &e) {
        writeErr(QStringLiteral("FileError: ") + QString::fromUtf8(e.what()));
        return int(ExitCode::DataError);
    }
    CliContext &ctx = *context;
    const QStringList words = options.command.mid(taken);
    return int(report(ctx, command->op, options.json ? ResultForm::Json : ResultForm::Text,
                      [&] { return runCommand(ctx, *command, command->parse(words)); }));
}

} // namespace

int main(int argc, char **argv)
{
    silenceLibraryMessages();
    // Reports are drawn into PDF files with the fonts of the machine: a GUI application without
    // a screen gives them, on machines with or without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The user's data folder, where the books go when the program's folder is read-only, is
    // named after the program, the same for the windows and the command line.
    QCoreApplication::setApplicationName(QStringLiteral("tamrik"));
    return run(app.arguments().mid(1));
}
