// The chart of accounts: account list|add|edit|delete, through the same procedures as the "Chart
// of Account File" window and behind the same rights (function 20000). An account is added as in
// the window: "&Add" proposes the next code, the fields are filled (the opening balance moving
// the running balance and every period's year-to-date balance), "&Save" checks and stores. A code
// another account holds is not replaced silently: the question "UsedByReplace" offers the first
// free code (Yes unless --assume-no), and the result names the code stored.
#include "cli/command.h"
#include "cli/context.h"
#include "cli/jsonfields.h"
#include "cli/refusal.h"
#include "ledger/chartofaccounts.h"
#include "shell/rights.h"
#include "store/dataset.h"
#include "books/masterdata.h"

#include <stdexcept>

namespace {

using chartofaccounts::Outcome;

// Declined and Refused each throw, through throwDeclined and throwRefusal; any other outcome
// returns and the command goes on.
void require(CliContext &ctx, Outcome outcome)
{
    if (outcome == Outcome::Declined)
        throwDeclined();
    if (outcome == Outcome::Refused)
        throwRefusal(ctx);
}

// An account left in insert or edit by a failure is dropped, so the next operation of a batch
// starts from a browsing chart.
struct DropUnsaved {
    Dataset &chart;
    // The destructor runs on every exit from the scope, including the throw from require after
    // saveAccount refuses, so an account left in insert or edit is cancelled before the exception
    // leaves the command.
    ~DropUnsaved()
    {
        if (chart.isBeingEntered())
            chart.cancel();
    }
};

// The fields the commands set, by their batch name, in the order the window has them.
struct AccountField {
    const char *arg;
    const char16_t *field;
};
// setFields walks these pairs in order and sets a field only when its argument is present, so a
// field the command does not name keeps the value the add or edit gave it.
constexpr AccountField accountFields[] = {
    {"bank", u"Bank"}, {"name", u"AccountName"}, {"cname", u"AccountCName"},
    {"type", u"Type"}, {"opening", u"Opening"},  {"remark", u"Remark"},
};

void setFields(Dataset &chart, const Args &args)
{
    // The type is checked before any field is written. A type outside
    // chartofaccounts::accountTypes throws std::invalid_argument, and the message lists the
    // allowed types.
    const QString type = args.string(QStringLiteral("type"));
    if (args.has(QStringLiteral("type")) && !chartofaccounts::accountTypes().contains(type))
        throw std::invalid_argument(QStringLiteral("\"%1\" is not an account type; the types are %2")
                                        .arg(type, chartofaccounts::accountTypes().join(QStringLiteral(", ")))
                                        .toStdString());
    for (const AccountField &f : accountFields) {
        const QString arg = QString::fromLatin1(f.arg);
        if (args.has(arg))
            chart.setValue(f.field, fieldFromJson(chart.table().field(f.field), args.fields().value(arg)));
    }
}

// Makes the account of the code current; "NoRecord" when the chart has none.
void findAccount(CliContext &ctx, Dataset &chart, const QString &code)
{
    if (!chart.findKey({code}))
        refuseWith(ctx, Message::byKey(u"NoRecord"));
}

// The result carries the stored code and the whole row as JSON, next to the text line for a
// person.
Output accountResult(const Dataset &chart, const QString &text)
{
    Output out;
    out.fields.set(QStringLiteral("code"), chart.string(u"AccountCode"))
        .set(QStringLiteral("account"), rowToJson(chart.table(), chart.values()));
    out.text = text;
    return out;
}

QString accountLine(const Dataset &a)
{
    // The columns have fixed widths. The code is left-aligned in 15 (the negative width pads on
    // the right), the type is right-aligned in 2, then B or -, then opening and running balance
    // with two decimals right-aligned in 14, and the name last. Code "1010", type "15", a bank
    // account: "1010" followed by 11 spaces, a space, "15 B", then the amounts.
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(a.string(u"AccountCode"), -15)
        .arg(a.string(u"Type"), 2)
        .arg(a.boolean(u"Bank") ? QStringLiteral("B") : QStringLiteral("-"))
        .arg(a.money(u"Opening").toString(2), 14)
        .arg(a.money(u"CurrentBal").toString(2), 14)
        .arg(a.string(u"AccountName"));
}

Output listAccounts(CliContext &ctx, const Args &)
{
    // The read right of the chart's function is checked before the table is opened. The listing
    // uses its own Dataset on acchart.db, not the data module's taACChart that the other commands
    // move.
    if (!rightsGate(ctx.books(), ctx.session, ctx.prompter, chartofaccounts::ChartFunction, Right::Read))
        throwRefusal(ctx);
    Dataset chart(ctx.books(), u"acchart.db");
    chart.open();
    QList<JsonWriter> rows;
    QStringList lines;
    // The loop runs first/next until one of them returns false, so an empty chart gives count 0
    // and empty text.
    for (bool ok = chart.first(); ok; ok = chart.next()) {
        rows << rowToJson(chart.table(), chart.values());
        lines << accountLine(chart);
    }
    Output out;
    out.fields.set(QStringLiteral("count"), int(rows.size())).set(QStringLiteral("accounts"), rows);
    out.text = lines.join(u'\n');
    return out;
}

Output addAccount(CliContext &ctx, const Args &args)
{
    MasterData &md = ctx.masterData();
    Dataset &chart = md.taACChart();
    // The guard is made only after addAccount succeeds. When the rule refuses, the chart was never
    // put into insert, so there is nothing to cancel.
    require(ctx, chartofaccounts::addAccount(md));
    DropUnsaved unsaved{chart};
    // A given code replaces the one addAccount proposed; without it the proposed code stays.
    if (args.has(QStringLiteral("code")))
        chart.setValue(u"AccountCode", args.string(QStringLiteral("code")));
    setFields(chart, args);
    require(ctx, chartofaccounts::saveAccount(md));
    // The code is read back after saveAccount rather than taken from the argument, so the result
    // names the code actually stored, for example the free code offered by UsedByReplace.
    return accountResult(chart, QStringLiteral("Account %1 added.\n").arg(chart.string(u"AccountCode")) + accountLine(chart));
}

Output editAccount(CliContext &ctx, const Args &args)
{
    MasterData &md = ctx.masterData();
    Dataset &chart = md.taACChart();
    // The code is only the search key here; it is not among accountFields, so an edit cannot
    // change it.
    findAccount(ctx, chart, args.required(QStringLiteral("code")));
    require(ctx, chartofaccounts::editAccount(md));
    DropUnsaved unsaved{chart};
    setFields(chart, args);
    require(ctx, chartofaccounts::saveAccount(md));
    return accountResult(chart, QStringLiteral("Account %1 changed.\n").arg(chart.string(u"AccountCode")) + accountLine(chart));
}

Output deleteAccount(CliContext &ctx, const Args &args)
{
    MasterData &md = ctx.masterData();
    Dataset &chart = md.taACChart();
    // The code is kept from the argument because the account row is gone once deleteAccount
    // succeeds.
    const QString code = args.required(QStringLiteral("code"));
    findAccount(ctx, chart, code);
    require(ctx, chartofaccounts::deleteAccount(md));
    Output out;
    out.fields.set(QStringLiteral("code"), code);
    out.text = QStringLiteral("Account %1 deleted with its balance rows.").arg(code);
    return out;
}

Param option(const char *name, const char *placeholder, const char *help)
{
    // Every option made here is a non-required Value parameter.
    return {QString::fromLatin1(name), Param::Kind::Value, QString::fromLatin1(placeholder), false, QString::fromLatin1(help)};
}

void addAccountCommands(CommandTable &table)
{
    // These are shared by add and edit. Add takes bank as a flag, which can only set it; edit
    // takes bank as a value, so it can also be set to false.
    const QVector<Param> fields{
        option("name", "NAME", "the name (required for a new account)"),
        option("cname", "NAME", "the name in the second language"),
        option("type", "T", "the account type: 15 current assets, 10 fixed assets, 18 accumulated depreciation,\n"
                            "20 investment, 30 long term and 35 current liabilities, 40 capital, 45 reserves, 50 sales,\n"
                            "55 other income, 60 cost of goods sold, 65 other cost of sales, 70 sales expenses,\n"
                            "80 management expenses, 90 other expenses; a new account is of type 10"),
        option("opening", "AMOUNT", "the opening balance, debit positive (\"-2500.00\" for a credit)"),
        option("remark", "TEXT", "a remark"),
    };
    const Param code{QStringLiteral("code"), Param::Kind::Positional, QStringLiteral("CODE"), true,
                     QStringLiteral("the account code")};

    table.add({QStringLiteral("account.list"),
               QStringLiteral("The chart of accounts in code order: code, type, B for a bank account, opening and\n"
                              "running balance, name."),
               {}, true, {}, listAccounts});
    table.add({QStringLiteral("account.add"),
               QStringLiteral("Add an account with its balance rows; the opening balance sets the opening row and\n"
                              "every period's year-to-date balance."),
               QVector<Param>{{QStringLiteral("code"), Param::Kind::Positional, QStringLiteral("CODE"), false,
                               QStringLiteral("the code, up to 15 characters; default the code after the last one")},
                              {QStringLiteral("bank"), Param::Kind::Flag, {}, false,
                               QStringLiteral("a bank account (offered for income and expense vouchers)")}} +
                   fields,
               true,
               QStringLiteral("A code already in the chart asks \"UsedByReplace\" with the first free code; Yes stores\n"
                              "the account under it, No (--assume-no) stores nothing."),
               addAccount});
    table.add({QStringLiteral("account.edit"),
               QStringLiteral("Change an account after the question \"EditRecord\"; a new opening balance moves the\n"
                              "running balance and every year-to-date balance by the change."),
               QVector<Param>{code, option("bank", "true|false", "whether it is a bank account")} + fields, true, {},
               editAccount});
    table.add({QStringLiteral("account.delete"),
               QStringLiteral("Delete an account and its balance rows after the question \"DeleteRecord\"; an account\n"
                              "whose running balance is not zero is kept (\"HaveBal\")."),
               {code}, true, {}, deleteAccount});
}

// This is constructed during static initialisation, so the group is registered before
// CommandTable::build fills the table.
const CommandGroup registered(addAccountCommands);

} // namespace
