// The users and their rights: user list|add|delete|passwd and right list|grant|revoke, through
// the same user administration as the "User Security Maintenance" window, each behind its
// rights gate, so they need a logged-on user.
#include "cli/command.h"
#include "cli/context.h"
#include "shell/logon.h"
#include "shell/useradmin.h"

namespace {

// The key of a refusal whose message is plain text or a question answered No.
QString outcomeKey(UserOutcome outcome)
{
    switch (outcome) {
    case UserOutcome::Declined: return QStringLiteral("Declined");
    case UserOutcome::TooLong: return QStringLiteral("TooLong");
    case UserOutcome::NoFunction: return QStringLiteral("NoFunction");
    default: return messageKey(outcome);
    }
}

// A refusal has been shown through the prompter already; it becomes the operation's failure.
void requireDone(CliContext &ctx, UserOutcome outcome)
{
    if (outcome == UserOutcome::Done)
        return;
    const auto &last = ctx.prompter.lastMessage();
    const QString text = outcome == UserOutcome::Declined ? QStringLiteral("Not done: the question was answered No")
                         : last                            ? ctx.prompter.englishText(*last)
                                                           : ctx.prompter.englishText(outcomeKey(outcome));
    throw CliError(ExitCode::Refused, outcomeKey(outcome), text);
}

void requireGate(CliContext &ctx, Right right)
{
    if (!rightsGate(ctx.books(), ctx.session, ctx.prompter, UserControlFunction, right))
        requireDone(ctx, UserOutcome::NoRight);
}

QList<Right> rightsOf(const Args &args)
{
    QList<Right> rights;
    for (const QString &name : args.list(QStringLiteral("rights"))) {
        const auto r = rightFromName(name);
        if (!r)
            badUsage(QStringLiteral("\"%1\" is not a right; rights are read, new, edit, delete and approve").arg(name));
        rights << *r;
    }
    if (rights.isEmpty())
        rights = {Right::Read, Right::New, Right::Edit, Right::Delete, Right::Approve};
    return rights;
}

Output done(const QString &text)
{
    Output out;
    out.text = text;
    return out;
}

Output listUsers(CliContext &ctx, const Args &)
{
    requireGate(ctx, Right::Read);
    const QStringList ids = userIds(ctx.books());
    Output out;
    out.fields.set(QStringLiteral("users"), QJsonValue::fromVariant(ids));
    out.text = ids.join(u'\n');
    return out;
}

Output addOneUser(CliContext &ctx, const Args &args)
{
    const QString id = args.required(QStringLiteral("id"));
    const QString password = args.string(QStringLiteral("password"));
    requireDone(ctx, addUser(ctx.books(), ctx.session, ctx.prompter, id, password, password));
    Output out = done(QStringLiteral("User %1 added, without rights.").arg(boxInput(id)));
    out.fields.set(QStringLiteral("id"), boxInput(id));
    return out;
}

Output deleteOneUser(CliContext &ctx, const Args &args)
{
    const QString id = args.required(QStringLiteral("id"));
    requireDone(ctx, deleteUser(ctx.books(), ctx.session, ctx.prompter, id));
    Output out = done(QStringLiteral("User %1 deleted with all its rights.").arg(boxInput(id)));
    out.fields.set(QStringLiteral("id"), boxInput(id));
    return out;
}

Output changeOwnPassword(CliContext &ctx, const Args &args)
{
    const QString fresh = args.string(QStringLiteral("new"));
    const QString old = args.string(QStringLiteral("old"), ctx.options.password);
    requireDone(ctx, changePassword(ctx.books(), ctx.session, ctx.prompter, ctx.session.currentUserId, old, fresh, fresh));
    Output out = done(QStringLiteral("Password of %1 changed.").arg(ctx.session.currentUserId));
    out.fields.set(QStringLiteral("id"), ctx.session.currentUserId);
    return out;
}

Output listRights(CliContext &ctx, const Args &args)
{
    requireGate(ctx, Right::Read);
    const QString id = boxInput(args.required(QStringLiteral("user")));
    QList<JsonWriter> rows;
    QStringList lines;
    for (const FunctionRights &f : userRights(ctx.books(), id)) {
        JsonWriter row;
        row.set(QStringLiteral("fid"), f.functionId).set(QStringLiteral("name"), f.name);
        QString flags;
        for (Right r : {Right::Read, Right::New, Right::Edit, Right::Delete, Right::Approve}) {
            row.set(rightField(r).toLower(), f.has(r));
            flags += f.has(r) ? rightField(r).left(1) : QStringLiteral("-");
        }
        rows << row;
        lines << QStringLiteral("%1 %2 %3").arg(f.functionId).arg(flags).arg(f.name);
    }
    Output out;
    out.fields.set(QStringLiteral("user"), id).set(QStringLiteral("rights"), rows);
    out.text = lines.join(u'\n');
    return out;
}

Output changeRights(CliContext &ctx, const Args &args, bool on)
{
    const QString id = args.required(QStringLiteral("user"));
    const QString function = args.required(QStringLiteral("fid"));
    const QList<Right> rights = rightsOf(args);
    const bool every = function.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0;
    bool numeric = false;
    const int fid = function.toInt(&numeric);
    if (!every && !numeric)
        badUsage(QStringLiteral("FID is a function ID such as 10000, or \"all\", not \"%1\"").arg(function));
    if (every) {
        for (Right r : rights)
            requireDone(ctx, setRightForAll(ctx.books(), ctx.session, ctx.prompter, id, r, on));
    } else {
        requireDone(ctx, setRights(ctx.books(), ctx.session, ctx.prompter, id, fid, rights, on));
    }
    QStringList names;
    for (Right r : rights)
        names << rightField(r).toLower();
    const QString functions = every ? QStringLiteral("every function") : QStringLiteral("function %1").arg(fid);
    Output out = done(on ? QStringLiteral("Granted %1 on %2 to %3.").arg(names.join(u','), functions, boxInput(id))
                         : QStringLiteral("Revoked %1 on %2 from %3.").arg(names.join(u','), functions, boxInput(id)));
    out.fields.set(QStringLiteral("user"), boxInput(id))
        .set(QStringLiteral("fid"), every ? QJsonValue(QStringLiteral("all")) : QJsonValue(fid))
        .set(QStringLiteral("rights"), QJsonValue::fromVariant(names));
    return out;
}

Param positional(const char *name, const char *placeholder, const char *help, bool required = true)
{
    return {QString::fromLatin1(name), Param::Kind::Positional, QString::fromLatin1(placeholder), required,
            QString::fromLatin1(help)};
}

void addUserCommands(CommandTable &table)
{
    const Param user = positional("user", "USER", "the user ID");
    const Param fid = positional("fid", "FID", "a function ID (10000 transfer vouchers, 28100 user control, ...) or \"all\"");
    const Param rights = positional("rights", "read,new,edit,delete,approve", "the rights; all five when not given", false);

    table.add({QStringLiteral("user.list"), QStringLiteral("The user IDs, in order."), {}, true, {}, listUsers});
    table.add({QStringLiteral("user.add"),
               QStringLiteral("Add a user; a new user has a rights row for every function and no right at all."),
               {positional("id", "ID", "the new user ID (at most 25 characters, taken upper case)"),
                {QStringLiteral("password"), Param::Kind::Value, QStringLiteral("PW"), false,
                 QStringLiteral("the password (at most 20 characters, upper case); empty when not given")}},
               true, {}, addOneUser});
    table.add({QStringLiteral("user.delete"),
               QStringLiteral("Delete a user and its rights rows of every product, after the question \"DeleteUser\"."),
               {positional("id", "ID", "the user ID; not SUPERVISOR, not the logged-on user")}, true, {}, deleteOneUser});
    table.add({QStringLiteral("user.passwd"), QStringLiteral("Change the logged-on user's password."),
               {positional("new", "NEW", "the new password (an empty one is accepted)"),
                {QStringLiteral("old"), Param::Kind::Value, QStringLiteral("OLD"), false,
                 QStringLiteral("the present password; default the --password of the logon")}},
               true, {}, changeOwnPassword});
    table.add({QStringLiteral("right.list"), QStringLiteral("A user's rights, one function per line: FID RNEDA name."),
               {user}, true, {}, listRights});
    table.add({QStringLiteral("right.grant"), QStringLiteral("Grant rights of one function, or of every function (\"all\"), to a user."),
               {user, fid, rights}, true, {}, [](CliContext &ctx, const Args &args) { return changeRights(ctx, args, true); }});
    table.add({QStringLiteral("right.revoke"), QStringLiteral("Revoke rights of one function, or of every function (\"all\"), from a user."),
               {user, fid, rights}, true, {}, [](CliContext &ctx, const Args &args) { return changeRights(ctx, args, false); }});
}

const CommandGroup registered(addUserCommands);

} // namespace
