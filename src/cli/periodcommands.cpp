// The accounting periods: period list|lock|unlock, as the "Accounting Period" window shows them
// and ticks their Active box. A locked period takes no voucher: none can be entered, changed or
// deleted in it until it is unlocked. The window has no rights gate; changing a period needs a
// logged-on user all the same.
#include "cli/command.h"
#include "cli/context.h"
#include "cli/refusal.h"
#include "ledger/periods.h"
#include "store/prompter.h"

namespace {

// "3" names period "03", as the codes have two digits.
QString periodCode(const Args &args)
{
    const QString given = args.required(QStringLiteral("period"));
    bool number = false;
    const int n = given.toInt(&number);
    return number && given.size() == 1 ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) : given;
}

Output listPeriods(CliContext &ctx, const Args &)
{
    QList<JsonWriter> rows;
    QStringList lines;
    for (const periods::Period &p : periods::list(ctx.books())) {
        const QString start = p.startDate.toString(Qt::ISODate);
        const QString end = p.endDate.toString(Qt::ISODate);
        rows << JsonWriter()
                    .set(QStringLiteral("period"), p.period)
                    .set(QStringLiteral("start"), start)
                    .set(QStringLiteral("end"), end)
                    .set(QStringLiteral("active"), p.active);
        lines << QStringLiteral("%1 %2 %3 %4").arg(p.period, start, end, p.active ? QStringLiteral("open") : QStringLiteral("locked"));
    }
    Output out;
    out.fields.set(QStringLiteral("periods"), rows);
    out.text = lines.join(u'\n');
    return out;
}

Output setActive(CliContext &ctx, const Args &args, bool active)
{
    const QString period = periodCode(args);
    if (!periods::setActive(ctx.books(), period, active))
        refuseWith(ctx, Message::byKey(u"NoRecord"));
    Output out;
    out.fields.set(QStringLiteral("period"), period).set(QStringLiteral("active"), active);
    out.text = active ? QStringLiteral("Period %1 is open.").arg(period) : QStringLiteral("Period %1 is locked.").arg(period);
    return out;
}

void addPeriodCommands(CommandTable &table)
{
    const Param period{QStringLiteral("period"), Param::Kind::Positional, QStringLiteral("P"), true,
                       QStringLiteral("the period code, \"01\" to the period count (\"3\" is \"03\")")};
    table.add({QStringLiteral("period.list"),
               QStringLiteral("The periods of the accounting year: code, first and last day, open or locked."), {},
               false, {}, listPeriods});
    table.add({QStringLiteral("period.lock"),
               QStringLiteral("Lock a period: no voucher dated in it can be entered, changed or deleted."), {period},
               true, {}, [](CliContext &ctx, const Args &args) { return setActive(ctx, args, false); }});
    table.add({QStringLiteral("period.unlock"), QStringLiteral("Open a locked period again."), {period}, true, {},
               [](CliContext &ctx, const Args &args) { return setActive(ctx, args, true); }});
}

const CommandGroup registered(addPeriodCommands);

} // namespace
