#include "cli/refusal.h"

#include "cli/command.h"
#include "cli/context.h"
#include "shell/rights.h"
#include "shell/workstationlock.h"
#include "store/prompter.h"

void throwRefusal(CliContext &ctx)
{
    const auto &last = ctx.prompter.lastMessage();
    if (!last)
        throw CliError(ExitCode::Refused, QStringLiteral("Refused"), QStringLiteral("The operation was refused"));
    throw CliError(ExitCode::Refused, last->key.isEmpty() ? QStringLiteral("Refused") : last->key,
                   ctx.prompter.englishText(*last));
}

void throwDeclined()
{
    throw CliError(ExitCode::Refused, QStringLiteral("Declined"), QStringLiteral("Not done: the question was answered No"));
}

void refuseWith(CliContext &ctx, const Message &m)
{
    ctx.prompter.show(m);
    throwRefusal(ctx);
}

void requireReadRight(CliContext &ctx, int functionId)
{
    if (!rightsGate(ctx.books(), ctx.session, ctx.prompter, functionId, Right::Read))
        throwRefusal(ctx);
}

ExclusiveUse::~ExclusiveUse()
{
    if (m_lock)
        m_lock->releaseExclusive();
}

ExclusiveUse requireExclusive(CliContext &ctx)
{
    WorkstationLock *lock = ctx.opened().lock.get();
    if (lock && !lock->tryExclusive())
        refuseWith(ctx, Message::byKey(u"MoreUser", Message::Kind::Warning));
    return ExclusiveUse(lock);
}
