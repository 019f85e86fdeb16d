// The document number counters of systemno.DB: counter show|set, as the "System Numbers File"
// window shows and changes them (its gate: the Read right of function 27000). Each counter holds
// the next number of its series; vouchers and invoices take theirs from it.
#include "cli/command.h"
#include "cli/context.h"
#include "cli/refusal.h"
#include "shell/rights.h"
#include "books/documentnumbers.h"

#include <stdexcept>

namespace {

constexpr int SystemNumbersFunction = 27000;

void requireWindow(CliContext &ctx)
{
    if (!rightsGate(ctx.books(), ctx.session, ctx.prompter, SystemNumbersFunction, Right::Read))
        throwRefusal(ctx);
}

// The counter's field as the table spells it.
QString counterField(const QString &given)
{
    for (const documentnumbers::FirstValue &f : documentnumbers::firstValues())
        if (f.counter.compare(given, Qt::CaseInsensitive) == 0)
            return f.counter;
    throw std::invalid_argument(QStringLiteral("\"%1\" is not a counter; see counter show").arg(given).toStdString());
}

Output showCounters(CliContext &ctx, const Args &args)
{
    requireWindow(ctx);
    QStringList fields;
    if (args.has(QStringLiteral("field")))
        fields << counterField(args.string(QStringLiteral("field")));
    else
        for (const documentnumbers::FirstValue &f : documentnumbers::firstValues())
            fields << f.counter;
    JsonWriter counters;
    QStringList lines;
    for (const QString &field : fields) {
        const QString value = documentnumbers::counter(ctx.books(), field);
        counters.set(field, value.isEmpty() ? QJsonValue() : QJsonValue(value));
        lines << QStringLiteral("%1 %2").arg(field, -18).arg(value).trimmed();
    }
    Output out;
    out.fields.set(QStringLiteral("counters"), counters);
    out.text = lines.join(u'\n');
    return out;
}

Output setCounter(CliContext &ctx, const Args &args)
{
    requireWindow(ctx);
    const QString field = counterField(args.required(QStringLiteral("field")));
    const QString value = args.string(QStringLiteral("value"));
    documentnumbers::setCounter(ctx.books(), ctx.session, field, value);
    Output out;
    out.fields.set(QStringLiteral("field"), field).set(QStringLiteral("value"), value);
    out.text = QStringLiteral("%1 is now %2.").arg(field, value);
    return out;
}

void addCounterCommands(CommandTable &table)
{
    const Param field{QStringLiteral("field"), Param::Kind::Positional, QStringLiteral("FIELD"), false,
                      QStringLiteral("a counter: GLVoucherNo, IncomeVoucherNo, ExpenseVoucherNo, InvoiceNo, PurchaseNo, ...\n"
                                     "(any letter case)")};
    table.add({QStringLiteral("counter.show"),
               QStringLiteral("The next number of every document series, or of one."), {field}, true, {},
               showCounters});
    Param required = field;
    required.required = true;
    table.add({QStringLiteral("counter.set"),
               QStringLiteral("Set the next number of a series; the numbers after it follow by the code increment."),
               {required,
                {QStringLiteral("value"), Param::Kind::Positional, QStringLiteral("VALUE"), true,
                 QStringLiteral("the next number, e.g. GV01001")}},
               true, {}, setCounter});
}

const CommandGroup registered(addCounterCommands);

} // namespace
