// closing-stock: sets the closing stock value of a period, as the "Adjust Closing Stock Value"
// window does behind the read right of function 92000. The difference to the value the
// period's movements add up to is posted to the closing stock account; no journal row is written.
#include "cli/command.h"
#include "cli/context.h"
#include "cli/refusal.h"
#include "ledger/closingstock.h"
#include "shell/rights.h"

namespace {

constexpr int ClosingStockFunction = 92000;

Output adjustClosingStock(CliContext &ctx, const Args &args)
{
    const QString period = args.required(QStringLiteral("period"));
    const QString given = args.required(QStringLiteral("value"));
    const std::optional<Money> value = Money::parse(given);
    if (!value)
        badUsage(QStringLiteral("--value: not an amount: %1").arg(given));
    if (!rightsGate(ctx.books(), ctx.session, ctx.prompter, ClosingStockFunction, Right::Read))
        throwRefusal(ctx);

    Money difference;
    try {
        difference = closingstock::setValue(ctx.masterData(), period, *value);
    } catch (const std::invalid_argument &e) {
        badUsage(QString::fromStdString(e.what()));
    }
    Output out;
    out.fields.set(QStringLiteral("period"), period)
        .set(QStringLiteral("value"), value->toString())
        .set(QStringLiteral("difference"), difference.toString());
    out.text = difference == Money()
                   ? QStringLiteral("The closing stock value of period %1 is already %2.").arg(period, value->toString(2))
                   : QStringLiteral("Closing stock of period %1 set to %2 (moved by %3).")
                         .arg(period, value->toString(2), difference.toString(2));
    return out;
}

void addClosingStockCommand(CommandTable &table)
{
    table.add({QStringLiteral("closing-stock"),
               QStringLiteral("Set the closing stock value of a period (the closing stock account's year-to-date balance)."),
               {{QStringLiteral("period"), Param::Kind::Value, QStringLiteral("P"), true, QStringLiteral("the period code, \"01\" ...")},
                {QStringLiteral("value"), Param::Kind::Value, QStringLiteral("V"), true, QStringLiteral("the closing stock value")}},
               true, {}, adjustClosingStock});
}

const CommandGroup registered(addClosingStockCommand);

} // namespace
