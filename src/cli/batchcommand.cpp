// batch [FILE]: operations as JSON Lines, from the file or stdin, run in order in this one
// process; one JSON result line per operation, written as soon as it is done. A failed
// operation does not stop the ones after it.
#include "cli/command.h"
#include "cli/context.h"
#include "cli/runner.h"

#include <QFile>
#include <QJsonDocument>
#include <cstdio>

namespace {

// The checks run in order: JSON parse error, not an object, unknown op, nested batch. Each one
// throws, and report turns the exception into that line's failed result. lineNo counts blank lines
// too, so it matches the file's line numbers.
Output runLine(CliContext &ctx, const QJsonDocument &doc, const QJsonParseError &parsed, int lineNo)
{
    if (parsed.error != QJsonParseError::NoError)
        badUsage(QStringLiteral("Line %1 is not JSON: %2").arg(lineNo).arg(parsed.errorString()));
    if (!doc.isObject())
        badUsage(QStringLiteral("Line %1 is not a JSON object").arg(lineNo));
    const QString op = doc.object().value(QStringLiteral("op")).toString();
    const Command *command = ctx.commands.find(op);
    if (!command)
        throw CliError(ExitCode::BadInvocation, QStringLiteral("UnknownOp"),
                       QStringLiteral("Line %1: no operation \"%2\"; see tamrik-cli --help").arg(lineNo).arg(op));
    if (command->op == QLatin1String("batch"))
        badUsage(QStringLiteral("Line %1: a batch cannot run a batch").arg(lineNo));
    // check validates the object's fields against the command's parameters exactly as a command
    // line is validated, then runCommand runs it.
    return runCommand(ctx, *command, command->check(doc.object()));
}

Output batch(CliContext &ctx, const Args &args)
{
    QFile input;
    const QString file = args.string(QStringLiteral("file"));
    // An empty name or "-" reads stdin; otherwise the comma expression sets the file name and then
    // opens the file.
    const bool opened = file.isEmpty() || file == QLatin1String("-") ? input.open(stdin, QIODevice::ReadOnly)
                                                                     : (input.setFileName(file), input.open(QIODevice::ReadOnly));
    if (!opened)
        throw CliError(ExitCode::DataError, QStringLiteral("FileError"),
                       QStringLiteral("Cannot read %1: %2").arg(file, input.errorString()));

    ExitCode worst = ExitCode::Done;
    for (int lineNo = 1; !input.atEnd(); ++lineNo) {
        const QByteArray line = input.readLine().trimmed();
        if (line.isEmpty())
            continue;
        QJsonParseError parsed{};
        const QJsonDocument doc = QJsonDocument::fromJson(line, &parsed);
        // The op is read here as well, so report can label the result even when runLine throws
        // before returning.
        const QString op = doc.isObject() ? doc.object().value(QStringLiteral("op")).toString() : QString();
        const ExitCode code = report(ctx, op, ResultForm::Json, [&] { return runLine(ctx, doc, parsed, lineNo); });
        // The batch keeps the highest exit code seen, by the enum's order. The results are already
        // written one by one, so the batch's Output carries only that code.
        worst = std::max(worst, code);
    }
    Output out;
    out.writtenWithCode = worst;
    return out;
}

void addBatchCommand(CommandTable &table)
{
    table.add({QStringLiteral("batch"),
               QStringLiteral("Run operations given as JSON Lines, one object per line with \"op\" and the fields\n"
                              "of the command (\"user.add\", \"dump\", ...), in order in one process. Writes one\n"
                              "JSON result line per operation and goes on after a failure; the exit code is the\n"
                              "highest of its operations'."),
               {{QStringLiteral("file"), Param::Kind::Positional, QStringLiteral("FILE"), false,
                 QStringLiteral("the JSON Lines file; stdin when not given or \"-\"")}},
               false,
               {},
               batch});
}

const CommandGroup registered(addBatchCommand);

} // namespace
