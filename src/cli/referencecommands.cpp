// The reference files: class|terms|method|currency list|add|edit|delete, currency local and
// company show|set, through the same procedures as the "Class File", "Payment Terms File",
// "Payment Methods File", "Currency File" and "Company Information" windows. Each command first
// passes the window's gate (the Read right of its function); the rows then meet the tables' own
// rules: the New, Edit or Delete right, a rate above zero, a payment method's account in the chart.
#include "cli/command.h"
#include "cli/context.h"
#include "cli/jsonfields.h"
#include "cli/refusal.h"
#include "books/masterdata.h"
#include "books/masterfilerules.h"
#include "receivables/currencies.h"
#include "receivables/referencefiles.h"
#include "store/dataset.h"

namespace {

using referencefiles::FieldValue;
using referencefiles::GridFile;
using referencefiles::Outcome;

// An option of a grid file's commands and the field it sets.
struct Option {
    const char *arg;
    const char *field;
    const char *placeholder;
    const char *help;
};

struct GridCommands {
    GridFile file;
    const char *noun;  // the command's first word
    const char *title; // the window's caption
    QVector<Option> options;
};

const QVector<GridCommands> &gridCommands()
{
    static const QVector<GridCommands> all{
        {GridFile::Classes, "class", "Class File", {{"name", "EName", "TEXT", "the description"}}},
        {GridFile::Terms,
         "terms",
         "Payment Terms File",
         {{"name", "PaymentTerms", "TEXT", "the name"}, {"days", "PaymentDays", "N", "the days to pay"}}},
        {GridFile::Methods,
         "method",
         "Payment Methods File",
         {{"name", "PaymentMethod", "TEXT", "the name"},
          {"account", "AccountCode", "CODE", "the account of the chart it pays from or into"}}},
        {GridFile::Currencies,
         "currency",
         "Currency File",
         {{"name", "EName", "TEXT", "the name"},
          {"rate", "CurRate", "RATE", "local units worth one unit of it, above zero; a new currency starts at 1"}}},
    };
    return all;
}

const GridCommands &commandsOf(GridFile file)
{
    for (const GridCommands &g : gridCommands())
        if (g.file == file)
            return g;
    return gridCommands().constFirst();
}

QList<FieldValue> givenValues(const TableDef &table, const QVector<Option> &options, const Args &args)
{
    QList<FieldValue> values;
    for (const Option &o : options) {
        const QString arg = QString::fromLatin1(o.arg);
        if (args.has(arg)) {
            const QString field = QString::fromLatin1(o.field);
            values.append({field, fieldFromJson(table.field(field), args.fields().value(arg))});
        }
    }
    return values;
}

QString rowLine(const Dataset &row, const referencefiles::GridFileDef &def)
{
    QStringList cells{row.string(QString::fromLatin1(def.codeField)).leftJustified(12)};
    for (const QString &field : def.fields)
        cells << (field == u"CurRate" ? QString::number(row.number(field), 'f', 4) : row.string(field));
    return cells.join(u' ').trimmed();
}

Output rowResult(Dataset &row, const referencefiles::GridFileDef &def, const QString &text)
{
    Output out;
    out.fields.set(QStringLiteral("code"), row.string(QString::fromLatin1(def.codeField)))
        .set(QStringLiteral("row"), rowToJson(row.table(), row.values()));
    out.text = text + u'\n' + rowLine(row, def);
    return out;
}

Output listRows(CliContext &ctx, GridFile file)
{
    const referencefiles::GridFileDef &def = referencefiles::gridFile(file);
    requireReadRight(ctx, def.functionId);
    Dataset rows(ctx.books(), QString::fromLatin1(def.table));
    rows.open();
    QList<JsonWriter> json;
    QStringList lines;
    for (bool ok = rows.first(); ok; ok = rows.next()) {
        json << rowToJson(rows.table(), rows.values());
        lines << rowLine(rows, def);
    }
    Output out;
    out.fields.set(QStringLiteral("count"), int(json.size())).set(QStringLiteral("rows"), json);
    out.text = lines.join(u'\n');
    return out;
}

// add and edit: the row of the code takes the options given.
Output writeRow(CliContext &ctx, GridFile file, const Args &args, bool adding)
{
    const referencefiles::GridFileDef &def = referencefiles::gridFile(file);
    requireReadRight(ctx, def.functionId);
    MasterData &md = ctx.masterData();
    Dataset &rows = referencefiles::dataset(md, file);
    const QString code = args.required(QStringLiteral("code"));
    const QList<FieldValue> values = givenValues(rows.table(), commandsOf(file).options, args);
    requireDone(ctx, adding ? referencefiles::addRecord(md, file, code, values)
                            : referencefiles::editRecord(md, file, code, values));
    return rowResult(rows, def, (adding ? QStringLiteral("%1 added.") : QStringLiteral("%1 changed.")).arg(code));
}

Output deleteRow(CliContext &ctx, GridFile file, const Args &args)
{
    requireReadRight(ctx, referencefiles::gridFile(file).functionId);
    const QString code = args.required(QStringLiteral("code"));
    requireDone(ctx, referencefiles::deleteRecord(ctx.masterData(), file, code));
    Output out;
    out.fields.set(QStringLiteral("code"), code);
    out.text = QStringLiteral("%1 deleted.").arg(code);
    return out;
}

Output localCurrency(CliContext &ctx, const Args &args)
{
    requireReadRight(ctx, masterfunctions::Currencies);
    MasterData &md = ctx.masterData();
    // The window's opening: books without a local currency get HKD first.
    requireDone(ctx, currencies::ensureLocalCurrency(md));
    if (args.has(QStringLiteral("code")))
        requireDone(ctx, currencies::chooseLocalCurrency(md, args.string(QStringLiteral("code"))));
    Dataset &company = md.taCompany();
    company.first();
    Output out;
    out.fields.set(QStringLiteral("code"), company.string(u"CurCode")).set(QStringLiteral("name"), company.string(u"CurName"));
    out.text = QStringLiteral("Local currency: %1 %2").arg(company.string(u"CurCode"), company.string(u"CurName")).trimmed();
    return out;
}

// The company window's fields and the local currency, which only currency local changes.
QStringList companyShown()
{
    return referencefiles::companyFields() + QStringList{QStringLiteral("CurCode"), QStringLiteral("CurName")};
}

Output showCompany(CliContext &ctx, const Args &)
{
    requireReadRight(ctx, masterfunctions::Company);
    Dataset company(ctx.books(), u"company.db");
    company.open();
    const bool found = company.first();
    JsonWriter fields;
    QStringList lines;
    for (const QString &field : companyShown()) {
        const QString value = found ? company.string(field) : QString();
        fields.set(field, value);
        lines << QStringLiteral("%1 %2").arg(field, -8).arg(value).trimmed();
    }
    Output out;
    out.fields.set(QStringLiteral("company"), fields);
    out.text = lines.join(u'\n');
    return out;
}

Output setCompany(CliContext &ctx, const Args &args)
{
    requireReadRight(ctx, masterfunctions::Company);
    const QString given = args.required(QStringLiteral("field"));
    const QString field = referencefiles::companyField(given);
    if (field.isEmpty())
        badUsage(QStringLiteral("\"%1\" is not a field of the company; the fields are %2 (the local currency: currency local)")
                     .arg(given, referencefiles::companyFields().join(QStringLiteral(", "))));
    MasterData &md = ctx.masterData();
    const QVariant value = fieldFromJson(md.taCompany().table().field(field), args.fields().value(QStringLiteral("value")));
    requireDone(ctx, referencefiles::setCompany(md, {{field, value}}));
    Output out;
    out.fields.set(QStringLiteral("field"), field).set(QStringLiteral("value"), md.taCompany().string(field));
    out.text = QStringLiteral("%1 %2").arg(field, md.taCompany().string(field));
    return out;
}

Param option(const Option &o)
{
    return {QString::fromLatin1(o.arg), Param::Kind::Value, QString::fromLatin1(o.placeholder), false,
            QString::fromLatin1(o.help)};
}

Param positional(const char *name, const char *placeholder, bool required, const char *help)
{
    return {QString::fromLatin1(name), Param::Kind::Positional, QString::fromLatin1(placeholder), required,
            QString::fromLatin1(help)};
}

void addGridCommands(CommandTable &table, const GridCommands &g)
{
    const QString noun = QString::fromLatin1(g.noun);
    const QString title = QString::fromLatin1(g.title);
    const Param code = positional("code", "CODE", true, "the code");
    QVector<Param> options;
    for (const Option &o : g.options)
        options << option(o);
    const GridFile file = g.file;
    table.add({noun + QStringLiteral(".list"), QStringLiteral("The rows of the %1 in code order.").arg(title), {}, true, {},
               [file](CliContext &ctx, const Args &) { return listRows(ctx, file); }});
    table.add({noun + QStringLiteral(".add"),
               QStringLiteral("Add a row to the %1; a code already there is refused (\"UsedBy\").").arg(title),
               QVector<Param>{code} + options, true, {},
               [file](CliContext &ctx, const Args &args) { return writeRow(ctx, file, args, true); }});
    table.add({noun + QStringLiteral(".edit"), QStringLiteral("Change a row of the %1; the options given are set.").arg(title),
               QVector<Param>{code} + options, true, {},
               [file](CliContext &ctx, const Args &args) { return writeRow(ctx, file, args, false); }});
    table.add({noun + QStringLiteral(".delete"),
               QStringLiteral("Delete a row of the %1, whoever still names its code.").arg(title), {code}, true, {},
               [file](CliContext &ctx, const Args &args) { return deleteRow(ctx, file, args); }});
}

void addReferenceCommands(CommandTable &table)
{
    for (const GridCommands &g : gridCommands())
        addGridCommands(table, g);
    table.add({QStringLiteral("currency.local"),
               QStringLiteral("Show the local currency, or choose another after the question \"ChangeCur\": every rate\n"
                              "is divided by the new local currency's rate, which becomes 1. Books without a local\n"
                              "currency get HKD first (added at rate 1 when it is not on file)."),
               {positional("code", "CODE", false, "the new local currency, a currency on file")}, true,
               QStringLiteral("No (--assume-no) to \"ChangeCur\" leaves the company and every rate as they were."),
               localCurrency});
    table.add({QStringLiteral("company.show"),
               QStringLiteral("The company information: name, address, telephone and fax, web site, e-mail, and the\n"
                              "local currency."),
               {}, true, {}, showCompany});
    table.add({QStringLiteral("company.set"),
               QStringLiteral("Set a field of the company information: EName, EAdd1, EAdd2, EAdd3, TeleNo, FaxNo,\n"
                              "Http or EMail (any letter case). The local currency is chosen with currency local."),
               {positional("field", "FIELD", true, "the field"), positional("value", "VALUE", true, "its new value")},
               true, {}, setCompany});
}

const CommandGroup registered(addReferenceCommands);

} // namespace
