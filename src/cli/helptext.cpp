#include "cli/helptext.h"

#include "cli/command.h"

#include <QStringList>

namespace {

const char *const synopsis =
    "Usage: tamrik-cli [--data DIR] [--user ID] [--password PW] [--today YYYY-MM-DD]\n"
    "                  [--lang en|big5|gb] [--assume-no] [--json] COMMAND [ARGS]\n";

const char *const globalOptions =
    "Global options (before the command):\n"
    "  --data DIR          the data folder; default \"Data\" beside the program\n"
    "  --user ID           log on as this user (or TAMRIK_USER); IDs are taken upper case\n"
    "  --password PW       the user's password (or TAMRIK_PASSWORD), upper case as well\n"
    "  --today YYYY-MM-DD  the date the rules take as today; default the real date\n"
    "  --lang en|big5|gb   the language of message texts; errors on stderr are English\n"
    "  --assume-no         answer No to the questions the rules ask; default Yes\n"
    "  --json              the result as one JSON object (also accepted after the command)\n"
    "  --help              this text; COMMAND --help describes one command\n";

const char *const closing =
    "Exit codes: 0 done, 1 refused by a rule, 2 bad invocation or logon, 3 database or file error.\n"
    "A failure is also written to stderr as one line: KEY: English text.\n"
    "Without --user, only commands that need no user run; on an empty user table the first\n"
    "logon is SUPERVISOR with the password QUINTELA.\n"
    "In a batch (JSON Lines), a command is an object with \"op\" (its words joined by \".\",\n"
    "e.g. \"user.add\") and its batch fields: {\"op\":\"dump\",\"table\":\"NUser\"}.\n"
    "Full documentation: docs/cli.md\n";

QString indented(const QString &text, int spaces)
{
    QStringList lines = text.split(u'\n');
    for (QString &l : lines)
        l = QString(spaces, u' ') + l;
    return lines.join(u'\n');
}

QString paramName(const Param &p)
{
    if (p.kind == Param::Kind::Positional)
        return p.placeholder;
    const QString option = QStringLiteral("--") + QString(p.name).replace(u'_', u'-');
    return p.kind == Param::Kind::Flag ? option : option + u' ' + p.placeholder;
}

} // namespace

QString commandHelp(const Command &c)
{
    QStringList out{QStringLiteral("tamrik-cli ") + c.usage(), indented(c.summary, 4)};
    for (const Param &p : c.params)
        if (!p.help.isEmpty())
            out << QStringLiteral("    %1  (batch: \"%2\")\n        %3").arg(paramName(p), p.name, p.help);
    out << (c.needsLogon ? QStringLiteral("    Needs a logged-on user (--user and --password).")
                         : QStringLiteral("    Needs a logged-on user (--user and --password) unless the data folder holds no books yet."));
    if (!c.note.isEmpty())
        out << indented(c.note, 4);
    return out.join(u'\n');
}

QString programHelp(const CommandTable &table)
{
    QStringList out{QStringLiteral("tamrik-cli: the Tamrik books without the windows.\n"), QString::fromLatin1(synopsis),
                    QString::fromLatin1(globalOptions), QStringLiteral("Commands:")};
    for (const auto &[op, c] : table.commands())
        out << indented(commandHelp(c), 2) << QString();
    out << QString::fromLatin1(closing);
    return out.join(u'\n');
}
