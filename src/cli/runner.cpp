#include "cli/runner.h"

#include "cli/context.h"
#include "store/abort.h"
#include "store/database.h"
#include "base/money.h"
#include "store/refusedvalue.h"

#include <cstdio>

namespace {

QString dbErrorKey(DbError::Kind kind)
{
    switch (kind) {
    case DbError::Kind::DuplicateKey: return QStringLiteral("DuplicateKey");
    case DbError::Kind::Locked: return QStringLiteral("Locked");
    case DbError::Kind::Missing: return QStringLiteral("Missing");
    case DbError::Kind::ReadOnly: break; // answered with its message below
    case DbError::Kind::Other: break;
    }
    return QStringLiteral("DbError");
}

// The failure being handled, as exit code, key and English text.
CliError currentFailure(const CliContext &ctx)
{
    const CliPrompter &prompter = ctx.prompter;
    try {
        throw;
    } catch (const CliError &e) {
        return e;
    } catch (const AbortOperation &) {
        // A rule refused after showing its reason: that message is the refusal.
        const auto &last = prompter.lastMessage();
        if (!last)
            return CliError(ExitCode::Refused, QStringLiteral("Aborted"), QStringLiteral("The operation was refused"));
        return CliError(ExitCode::Refused, last->key.isEmpty() ? QStringLiteral("Refused") : last->key,
                        prompter.englishText(*last));
    } catch (const DbError &e) {
        if (e.kind() == DbError::Kind::ReadOnly) {
            const QString folder = ctx.session.dataFolderPath.isEmpty() ? ctx.options.data : ctx.session.dataFolderPath;
            const Message m = Message::byKey(u"ReadOnlyData").with(folder);
            return CliError(ExitCode::DataError, m.key, prompter.englishText(m));
        }
        return CliError(ExitCode::DataError, dbErrorKey(e.kind()), QString::fromUtf8(e.what()));
    } catch (const RefusedValue &e) {
        return CliError(ExitCode::Refused, e.message().key, prompter.englishText(e.message()));
    } catch (const MoneyOverflow &) {
        const Message m = Message::byKey(u"AmountTooLarge");
        return CliError(ExitCode::Refused, m.key, prompter.englishText(m));
    } catch (const std::invalid_argument &e) {
        return CliError(ExitCode::BadInvocation, QStringLiteral("BadValue"), QString::fromUtf8(e.what()));
    } catch (const std::exception &e) {
        // Missing or damaged files beside the program or in the data folder, and the rest.
        return CliError(ExitCode::DataError, QStringLiteral("FileError"), QString::fromUtf8(e.what()));
    }
}

QString messageLine(const RaisedMessage &m)
{
    QString line = m.key.isEmpty() ? m.text : m.key + QStringLiteral(": ") + m.text;
    if (m.answer)
        line += *m.answer ? QStringLiteral(" -> Yes") : QStringLiteral(" -> No");
    return line;
}

} // namespace

void writeOut(const QString &line)
{
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

void writeErr(const QString &line)
{
    std::fputs((line + u'\n').toUtf8().constData(), stderr);
    std::fflush(stderr);
}

Output runCommand(CliContext &ctx, const Command &command, const Args &args)
{
    ctx.logOnIfGiven();
    ctx.requireLogon(command);
    return command.run(ctx, args);
}

ExitCode report(CliContext &ctx, const QString &op, ResultForm form, const std::function<Output()> &work)
{
    std::optional<Output> output;
    std::optional<CliError> failure;
    try {
        output = work();
    } catch (...) {
        failure = currentFailure(ctx);
    }
    if (output && output->writtenWithCode)
        return *output->writtenWithCode;
    if (output && output->failure)
        failure = output->failure;
    const QList<RaisedMessage> messages = ctx.prompter.takeMessages();

    if (form == ResultForm::Json) {
        JsonWriter result;
        result.set(QStringLiteral("ok"), !failure).set(QStringLiteral("op"), op);
        if (failure)
            result.set(QStringLiteral("error"), failure->key).set(QStringLiteral("text"), failure->text);
        if (output)
            result.append(output->fields);
        QList<JsonWriter> raised;
        for (const RaisedMessage &m : messages)
            raised << m.json();
        result.set(QStringLiteral("messages"), raised);
        writeOut(result.text());
    } else {
        // The message that became the failure goes to stderr with it, not twice.
        for (const RaisedMessage &m : messages)
            if (!(failure && &m == &messages.last() && m.key == failure->key))
                writeOut(messageLine(m));
        if (output && output->text && !output->text->isEmpty())
            writeOut(*output->text);
        else if (output && !output->text)
            writeOut(output->fields.isEmpty() ? QStringLiteral("Done.") : output->fields.text());
    }
    if (!failure)
        return ExitCode::Done;
    writeErr(failure->key + QStringLiteral(": ") + failure->text);
    return failure->code;
}
