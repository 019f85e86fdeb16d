#include "cli/context.h"

#include "base/dates.h"
#include "cli/command.h"
#include "shell/logon.h"
#include "books/masterdata.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

namespace {

QString valueOf(const QStringList &args, int &i)
{
    if (i + 1 >= args.size())
        badUsage(QStringLiteral("%1 needs a value").arg(args[i]));
    return args[++i];
}

} // namespace

GlobalOptions parseGlobalOptions(const QStringList &args)
{
    GlobalOptions o;
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QString user = env.value(QStringLiteral("TAMRIK_USER"));
    QString password = env.value(QStringLiteral("TAMRIK_PASSWORD"));
    int i = 0;
    for (; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--data"))
            o.data = valueOf(args, i);
        else if (a == QLatin1String("--user"))
            user = valueOf(args, i);
        else if (a == QLatin1String("--password"))
            password = valueOf(args, i);
        else if (a == QLatin1String("--today")) {
            const QString text = valueOf(args, i);
            o.today = dateFromIso(text);
            if (!o.today.isValid())
                badUsage(QStringLiteral("--today takes a date as YYYY-MM-DD, not \"%1\"").arg(text));
        } else if (a == QLatin1String("--lang")) {
            const QString tag = valueOf(args, i);
            const auto language = languageFromTag(tag);
            if (!language)
                badUsage(QStringLiteral("--lang takes en, big5 or gb, not \"%1\"").arg(tag));
            o.language = *language;
        } else if (a == QLatin1String("--assume-no"))
            o.assumeNo = true;
        else if (a == QLatin1String("--json"))
            o.json = true;
        else if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            o.help = true;
        else if (a.startsWith(u'-'))
            badUsage(QStringLiteral("Unknown option %1; see tamrik-cli --help").arg(a));
        else
            break;
    }
    for (; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--json"))
            o.json = true;
        else if (args[i] == QLatin1String("--help"))
            o.help = true;
        else
            o.command << args[i];
    }
    o.user = boxInput(user);
    o.password = boxInput(password);
    return o;
}

CliContext::CliContext(GlobalOptions opts, const CommandTable &table)
    : options(std::move(opts)), commands(table),
      prompter(LanguageFiles::loadFromFolder(QCoreApplication::applicationDirPath()), options.language, options.assumeNo)
{
    session.language = options.language;
    if (options.today.isValid())
        session.today = options.today;
}

CliContext::~CliContext() = default;

const OpenedBooks &CliContext::opened()
{
    if (!m_books)
        m_books = openDataFolder(options.data, session, prompter);
    return *m_books;
}

Database &CliContext::books()
{
    return *opened().db;
}

MasterData &CliContext::masterData()
{
    if (!m_masterData)
        m_masterData = std::make_unique<MasterData>(books(), session, prompter);
    return *m_masterData;
}

void CliContext::logOnIfGiven()
{
    if (options.user.isEmpty() || m_logonTried)
        return;
    m_logonTried = true;
    const UserOutcome outcome = logOn(books(), session, prompter, options.user, options.password);
    if (outcome == UserOutcome::Done)
        return;
    const QString key = messageKey(outcome);
    const auto &last = prompter.lastMessage();
    throw CliError(ExitCode::BadInvocation, key, last ? prompter.englishText(*last) : prompter.englishText(key));
}

void CliContext::requireLogon(const Command &command)
{
    if (!session.currentUserId.isEmpty())
        return;
    // Books made by this very run hold nothing yet but the empty tables: they need no guard.
    if (!command.needsLogon && opened().upgrade.newBooks())
        return;
    throw CliError(ExitCode::BadInvocation, QStringLiteral("NoLogon"),
                   QStringLiteral("%1 needs a user: give --user and --password, or set TAMRIK_USER and "
                                  "TAMRIK_PASSWORD").arg(QString(command.op).replace(u'.', u' ')));
}
