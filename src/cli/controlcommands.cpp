// The control accounts: control show|set, as the "Control Accounts" window shows and stores the
// twenty accounts of AcDef.db. Showing them needs the Read right of function 28200 (the window's
// gate); storing one also the Edit right, which the record's own rule checks.
#include "cli/command.h"
#include "cli/context.h"
#include "cli/refusal.h"
#include "ledger/controlaccounts.h"
#include "shell/rights.h"
#include "store/dataset.h"
#include "books/masterdata.h"
#include "books/masterfilerules.h"

#include <stdexcept>

namespace {

void requireWindow(CliContext &ctx)
{
    if (!rightsGate(ctx.books(), ctx.session, ctx.prompter, masterfunctions::ControlAccounts, Right::Read))
        throwRefusal(ctx);
}

Output showControls(CliContext &ctx, const Args &)
{
    requireWindow(ctx);
    Dataset chart(ctx.books(), u"acchart.db");
    chart.open();
    QList<JsonWriter> rows;
    QStringList lines;
    for (const controlaccounts::Assignment &a : controlaccounts::read(ctx.books())) {
        const QString name = a.code.isEmpty() ? QString() : chart.lookup({QStringLiteral("AccountCode")}, {a.code},
                                                                         QStringLiteral("AccountName")).toString();
        rows << JsonWriter()
                    .set(QStringLiteral("field"), a.field)
                    .set(QStringLiteral("code"), a.code.isEmpty() ? QJsonValue() : QJsonValue(a.code))
                    .set(QStringLiteral("name"), name.isEmpty() ? QJsonValue() : QJsonValue(name));
        lines << QStringLiteral("%1 %2 %3").arg(a.field, -16).arg(a.code, -15).arg(name).trimmed();
    }
    Output out;
    out.fields.set(QStringLiteral("controls"), rows);
    out.text = lines.join(u'\n');
    return out;
}

Output setControl(CliContext &ctx, const Args &args)
{
    requireWindow(ctx);
    const QString given = args.required(QStringLiteral("field"));
    const QString field = controlaccounts::fieldName(given);
    if (field.isEmpty())
        throw std::invalid_argument(QStringLiteral("\"%1\" is not one of the control accounts; see control show")
                                        .arg(given)
                                        .toStdString());
    const QString code = args.string(QStringLiteral("code"));
    if (!controlaccounts::write(ctx.masterData(), {{field, code}}))
        throwRefusal(ctx);
    Output out;
    out.fields.set(QStringLiteral("field"), field).set(QStringLiteral("code"), code.isEmpty() ? QJsonValue() : QJsonValue(code));
    out.text = code.isEmpty() ? QStringLiteral("%1 cleared.").arg(field) : QStringLiteral("%1 is now %2.").arg(field, code);
    return out;
}

void addControlCommands(CommandTable &table)
{
    table.add({QStringLiteral("control.show"),
               QStringLiteral("The twenty control accounts, one per line: field, account code, account name."), {},
               true, {}, showControls});
    table.add({QStringLiteral("control.set"),
               QStringLiteral("Name the account of a control account field; an empty CODE (\"\") clears it."),
               {{QStringLiteral("field"), Param::Kind::Positional, QStringLiteral("FIELD"), true,
                 QStringLiteral("AR, AP, RetainedEarning, StockClosing1, Costing1, Sale, ... (any letter case)")},
                {QStringLiteral("code"), Param::Kind::Positional, QStringLiteral("CODE"), true,
                 QStringLiteral("an account of the chart, or empty")}},
               true, {}, setControl});
}

const CommandGroup registered(addControlCommands);

} // namespace
