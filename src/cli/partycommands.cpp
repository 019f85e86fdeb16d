// Customers and vendors: customer|vendor list|show|add|edit|delete, through the same entry
// procedure as the "Customer File" and "Vendor File" windows and behind the same rights (functions
// 21000 and 22000). A party is added as in the window: "&Add" proposes the next code and the
// defaults, a code given that another party holds is named ("UsedBy") and the next free one taken,
// the name is checked ("OldName", a question that refuses nothing), the fields and opening
// invoices are entered, and "&Save" writes the record, its opening invoices and their open items
// in one transaction. Every refusal fails with the window's message key.
#include "cli/command.h"
#include "cli/context.h"
#include "cli/jsonfields.h"
#include "cli/refusal.h"
#include "receivables/partyentry.h"
#include "base/dates.h"
#include "store/database.h"
#include "store/dataset.h"
#include "store/refusedvalue.h"

#include <QJsonArray>

namespace {

// The fields the commands set, by their option name; the last two are the customer's only.
struct PartyField {
    const char *arg;
    const char *field;
    const char *placeholder;
    const char *help;
};
constexpr PartyField partyFields[] = {
    {"name", "EName", "NAME", "the name (required for a new record)"},
    {"cname", "CName", "NAME", "the name in Chinese"},
    {"contact", "Contact1", "TEXT", "the contact person"},
    {"address1", "EAdd1", "TEXT", "address line 1"},
    {"address2", "EAdd2", "TEXT", "address line 2"},
    {"address3", "EAdd3", "TEXT", "address line 3"},
    {"country", "ECountry", "TEXT", "the country"},
    {"zip", "Zip", "TEXT", "the postal code"},
    {"tel", "Tel1", "TEXT", "the telephone number"},
    {"direct_line", "DirectLine", "TEXT", "the direct line"},
    {"fax", "Fax1", "TEXT", "the fax number"},
    {"email", "EMail", "TEXT", "the e-mail address"},
    {"url", "URL", "TEXT", "the web site"},
    {"memo", "Memo", "TEXT", "a memo"},
    {"currency", "CurCode", "CODE", "the currency (default the local currency)"},
    {"terms", "PaymentTerm", "CODE", "the payment term"},
    {"pay_type", "PayType", "CODE", "the pay type (default 1)"},
    {"payment_method", "PaymentMethod", "CODE", "the payment method"},
    {"bank", "BankCode", "TEXT", "the bank account"},
    {"credit_limit", "CreditLtd", "AMOUNT", "the credit limit"},
    {"price_code", "PriceCode", "CODE", "the price code"},
    {"discount", "DiscountRate", "RATE", "the default discount rate"},
    {"class", "Class", "CODE", "the customer class"},
    {"statement", "IsIssueStatment", "true|false", "whether statements are issued"},
    {"active", "Active", "true|false", "whether the record is active (default true)"},
    {"salesman", "Salesman", "CODE", "the salesman (customers only)"},
    {"ship_to", "ShipTo", "CODE", "the customer shipped to (customers only)"},
};
// With the 27 entries above, a customer's commands take all 27 options and a vendor's the first
// 25, without salesman and ship_to.
constexpr int customerOnlyFields = 2;

// Pairs each PartyKind with the words used in its command names and result texts.
struct Twin {
    PartyKind kind;
    const char *word;  // "customer"
    const char *title; // "Customer"
};
// The result texts index this array by int(kind), so its entries stay in the order of PartyKind's
// values.
constexpr Twin twins[] = {{PartyKind::Customer, "customer", "Customer"}, {PartyKind::Vendor, "vendor", "Vendor"}};

int fieldCount(PartyKind kind)
{
    const int all = int(std::size(partyFields));
    return kind == PartyKind::Customer ? all : all - customerOnlyFields;
}

// Sets only the options given, in table order; a field not given keeps what the entry already
// holds, whether proposed defaults, copied details or the stored record.
void setFields(Dataset &party, PartyKind kind, const Args &args)
{
    for (int i = 0; i < fieldCount(kind); ++i) {
        const PartyField &f = partyFields[i];
        const QString arg = QString::fromLatin1(f.arg);
        if (!args.has(arg))
            continue;
        const QString field = QString::fromLatin1(f.field);
        // A RefusedValue passes through unchanged and keeps its own refusal; any other conversion
        // error becomes a usage error naming the option, e.g. "--credit_limit: " followed by the
        // reason.
        try {
            party.setValue(field, fieldFromJson(party.table().field(field), args.fields().value(arg)));
        } catch (const RefusedValue &) {
            throw;
        } catch (const std::invalid_argument &e) {
            badUsage(QStringLiteral("--%1: %2").arg(arg, QString::fromUtf8(e.what())));
        }
    }
}

// --- opening invoices ------------------------------------------------------------------------

struct OpeningInput {
    // The trimmed number used to match the party's existing invoices; empty when the row gives
    // none.
    QString invoiceNo;
    // Holds only the keys the row gives; the others keep OpeningInvoice's own initial values.
    OpeningInvoice row;
};

// addParty and editParty call this before the rights check and before any entry is opened, so a
// malformed array fails as a usage error before anything is entered.
QList<OpeningInput> openingsOf(Database &db, const Args &args)
{
    // A key outside this list is a usage error, so a misspelt key is never silently ignored.
    static const QStringList known{"invoice", "date", "due", "currency", "rate", "amount", "paid"};
    // Each key takes its type from the matching aropen.DB field definition for conversion.
    const TableDef &table = db.table(u"aropen.DB");
    QList<OpeningInput> out;
    const QJsonArray rows = args.objects(QStringLiteral("opening_invoices"), QStringLiteral("opening invoice"));
    for (int i = 0; i < rows.size(); ++i) {
        // Rows are numbered from 1 in messages, so the second array element is named "opening
        // invoice 2".
        const QString what = QStringLiteral("opening invoice %1").arg(i + 1);
        const QJsonObject o = rows[i].toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!known.contains(it.key()))
                badUsage(QStringLiteral("%1 has no field \"%2\"; it has %3").arg(what, it.key(), known.join(QStringLiteral(", "))));
        // Converts one key through the given field; nullopt tells the caller the key was absent,
        // so an absent key and an empty value stay distinct.
        const auto value = [&](const char *name, const char16_t *field) -> std::optional<QVariant> {
            const QString key = QString::fromLatin1(name);
            if (!o.contains(key))
                return std::nullopt;
            try {
                return fieldFromJson(table.field(field), o.value(key));
            } catch (const RefusedValue &) {
                throw;
            } catch (const std::invalid_argument &e) {
                badUsage(QStringLiteral("%1, \"%2\": %3").arg(what, key, QString::fromUtf8(e.what())));
            }
        };
        OpeningInput in;
        // The invoice number is read as plain text rather than through a field definition, and
        // trimmed.
        in.invoiceNo = o.contains(QStringLiteral("invoice")) ? textFromJson(o.value(QStringLiteral("invoice"))).trimmed()
                                                           : QString();
        in.row.invoiceNo = in.invoiceNo;
        if (const auto v = value("date", u"InvoiceDate"))
            in.row.date = v->toDate();
        if (const auto v = value("due", u"DueDate"))
            in.row.due = v->toDate();
        if (const auto v = value("currency", u"CurCode"))
            in.row.currency = v->toString();
        if (const auto v = value("rate", u"CurRate"))
            in.row.rate = v->toDouble();
        if (const auto v = value("amount", u"ForeignItemTotal"))
            in.row.amount = v->value<Money>();
        if (const auto v = value("paid", u"ForPaid"))
            in.row.paid = v->value<Money>();
        out << in;
    }
    return out;
}

// When the option is absent the list is empty and nothing is deleted.
QStringList deletedOpenings(const Args &args)
{
    return args.has(QStringLiteral("delete_invoices")) ? args.list(QStringLiteral("delete_invoices")) : QStringList();
}

// A row naming an invoice the party has changes it (the fields given); any other row is added.
void enterOpenings(CliContext &ctx, PartyEntry &entry, const QList<OpeningInput> &rows, const QStringList &deleted)
{
    // Deletions run before the snapshot below, so deleting INV1 and also giving a row for INV1
    // adds INV1 anew rather than changing it.
    for (const QString &invoiceNo : deleted)
        requireDone(ctx, entry.deleteOpening(invoiceNo));
    // The numbers present are collected once, before any row is entered, so two rows with the same
    // new number are both added rather than the second changing the first.
    Dataset &openings = entry.openOpenings();
    QSet<QString> present;
    for (bool more = openings.first(); more; more = openings.next())
        present << openings.string(u"InvoiceNo");
    entry.closeOpenings();
    for (const OpeningInput &in : rows)
        requireDone(ctx, present.contains(in.invoiceNo) ? entry.changeOpening(in.invoiceNo, in.row) : entry.addOpening(in.row));
}

// --- results ---------------------------------------------------------------------------------

QString partyLine(const Dataset &p, const PartyFile &file)
{
    // One line per party: the code padded on the right to 15 columns, both balances with 2
    // decimals right-aligned in 14 columns, then the name; e.g. code "A0001" is followed by ten
    // spaces.
    return QStringLiteral("%1 %2 %3 %4")
        .arg(p.string(QString::fromLatin1(file.codeField)), -15)
        .arg(p.money(u"OpeningBal").toString(2), 14)
        .arg(p.money(u"CurrentBal").toString(2), 14)
        .arg(p.string(u"EName"));
}

// Reads the party's opening invoices directly from the party file's opening table.
QList<JsonWriter> openingRows(Database &db, const PartyFile &file, const QString &code)
{
    Dataset rows(db, QString::fromLatin1(file.openingTable));
    // The range on the leading code field keeps only this party's rows, taken in the index's
    // invoice-number order.
    rows.setIndexFields({QString::fromLatin1(file.codeField), QStringLiteral("InvoiceNo")});
    rows.setRange({code}, {code});
    rows.open();
    QList<JsonWriter> out;
    for (bool more = rows.first(); more; more = rows.next())
        out << rowToJson(rows.table(), rows.values());
    return out;
}

// Builds the result shared by show, add and edit: the party row, its opening invoices and its
// outstanding items, with the text prefixed by text.
Output partyResult(CliContext &ctx, PartyKind kind, Dataset &party, const QString &text)
{
    const PartyFile &file = partyFile(kind);
    const QString code = party.string(QString::fromLatin1(file.codeField));
    QList<JsonWriter> outstanding;
    QStringList itemLines;
    // Each outstanding item appears twice: in JSON with its balance to 4 decimals, in the text
    // with 2.
    for (const OutstandingItem &item : outstandingItems(ctx.books(), kind, code)) {
        JsonWriter w;
        w.set(QStringLiteral("invoice"), item.invoiceNo)
            .set(QStringLiteral("date"), item.invoiceDate.toString(Qt::ISODate))
            .set(QStringLiteral("currency"), item.currency)
            .set(QStringLiteral("balance"), item.balance.toString(4));
        outstanding << w;
        // The placeholders fill in order: the invoice number left-aligned in 20 columns, the date
        // and currency, then the balance right-aligned in 14 columns.
        itemLines << QStringLiteral("  %1 %2 %3 %4")
                         .arg(item.invoiceNo, -20)
                         .arg(item.invoiceDate.toString(Qt::ISODate), item.currency)
                         .arg(item.balance.toString(2), 14);
    }
    Output out;
    out.fields.set(QStringLiteral("code"), code)
        .set(QString::fromLatin1(kind == PartyKind::Customer ? "customer" : "vendor"),
             rowToJson(party.table(), party.values()))
        .set(QStringLiteral("opening_invoices"), openingRows(ctx.books(), file, code))
        .set(QStringLiteral("outstanding"), outstanding);
    // Item lines follow the party line only when there are any, so a party with nothing
    // outstanding adds no newline after it.
    out.text = text + partyLine(party, file) + (itemLines.isEmpty() ? QString() : u'\n' + itemLines.join(u'\n'));
    return out;
}

// --- the commands ----------------------------------------------------------------------------

Output listParties(CliContext &ctx, PartyKind kind)
{
    requireReadRight(ctx, partyFile(kind).functionId);
    const PartyFile &file = partyFile(kind);
    // Reads every row of the party table, in the order the dataset returns them.
    Dataset parties(ctx.books(), QString::fromLatin1(file.table));
    parties.open();
    QList<JsonWriter> rows;
    QStringList lines;
    for (bool more = parties.first(); more; more = parties.next()) {
        rows << rowToJson(parties.table(), parties.values());
        lines << partyLine(parties, file);
    }
    Output out;
    out.fields.set(QStringLiteral("count"), int(rows.size()))
        .set(QString::fromLatin1(kind == PartyKind::Customer ? "customers" : "vendors"), rows);
    out.text = lines.join(u'\n');
    return out;
}

Output showParty(CliContext &ctx, PartyKind kind, const Args &args)
{
    requireReadRight(ctx, partyFile(kind).functionId);
    PartyEntry entry(ctx.masterData(), kind);
    // An unknown code is refused with "NoRecord".
    if (!entry.find(args.required(QStringLiteral("code"))))
        refuseWith(ctx, Message::byKey(u"NoRecord"));
    return partyResult(ctx, kind, entry.party(), {});
}

Output addParty(CliContext &ctx, PartyKind kind, const Args &args)
{
    const QList<OpeningInput> openings = openingsOf(ctx.books(), args);
    requireReadRight(ctx, partyFile(kind).functionId);
    PartyEntry entry(ctx.masterData(), kind); // leaving early drops everything entered
    // The steps set precedence: the proposed record, then the copied details, then the code, then
    // the options given, each writing over the one before.
    requireDone(ctx, entry.add());
    if (args.has(QStringLiteral("copy_from")))
        requireDone(ctx, entry.copyFrom(args.string(QStringLiteral("copy_from"))));
    if (args.has(QStringLiteral("code")))
        entry.setCode(args.string(QStringLiteral("code")));
    setFields(entry.party(), kind, args);
    (void)entry.nameIsTaken(); // the question is told; nothing is refused
    // A new party has no opening invoices to delete, so the deletion list is empty.
    enterOpenings(ctx, entry, openings, {});
    requireDone(ctx, entry.save());
    // The code is read back from the entry rather than from the argument, since the code given may
    // have been replaced by the next free one.
    return partyResult(ctx, kind, entry.party(),
                       QStringLiteral("%1 %2 added.\n").arg(QLatin1String(twins[int(kind)].title), entry.code()));
}

Output editParty(CliContext &ctx, PartyKind kind, const Args &args)
{
    // Both the opening rows and the deletion list are parsed before the rights check and before
    // the record is opened.
    const QList<OpeningInput> openings = openingsOf(ctx.books(), args);
    const QStringList deleted = deletedOpenings(args);
    requireReadRight(ctx, partyFile(kind).functionId);
    PartyEntry entry(ctx.masterData(), kind);
    // edit() opens the record named by the required code; setFields then changes only the options
    // given.
    requireDone(ctx, entry.edit(args.required(QStringLiteral("code"))));
    setFields(entry.party(), kind, args);
    enterOpenings(ctx, entry, openings, deleted);
    requireDone(ctx, entry.save());
    return partyResult(ctx, kind, entry.party(),
                       QStringLiteral("%1 %2 changed.\n").arg(QLatin1String(twins[int(kind)].title), entry.code()));
}

Output deleteParty(CliContext &ctx, PartyKind kind, const Args &args)
{
    // The code is read before the rights check, so a missing code fails as a usage error first.
    const QString code = args.required(QStringLiteral("code"));
    requireReadRight(ctx, partyFile(kind).functionId);
    PartyEntry entry(ctx.masterData(), kind);
    requireDone(ctx, entry.remove(code));
    // Only the code is returned, since the deleted record has no row left to show.
    Output out;
    out.fields.set(QStringLiteral("code"), code);
    out.text = QStringLiteral("%1 %2 deleted.").arg(QLatin1String(twins[int(kind)].title), code);
    return out;
}

// Every option built here is optional; only the positional code of show, edit and delete is
// required.
Param value(const QString &name, const char *placeholder, const QString &help)
{
    return {name, Param::Kind::Value, QString::fromLatin1(placeholder), false, help};
}

void addPartyCommands(CommandTable &table)
{
    // Each twin registers five commands under its own word, e.g. "customer.list" through
    // "customer.delete".
    for (const Twin &t : twins) {
        const PartyKind kind = t.kind;
        const QString word = QString::fromLatin1(t.word);
        const QString op = word + u'.';
        QVector<Param> fields;
        for (int i = 0; i < fieldCount(kind); ++i)
            fields << value(QString::fromLatin1(partyFields[i].arg), partyFields[i].placeholder,
                            QString::fromLatin1(partyFields[i].help));
        // opening_invoices is appended to the field options, so add and edit both accept it.
        fields << value(QStringLiteral("opening_invoices"), "JSON",
                        QStringLiteral("the opening invoices as a JSON array of {\"invoice\",\"date\",\"due\",\"currency\",\n"
                                       "\"rate\",\"amount\",\"paid\"} (amounts in the invoice's currency; empty dates: "
                                       "today, the due date the invoice date)"));
        // Required here; add declares its own optional code instead.
        const Param code{QStringLiteral("code"), Param::Kind::Positional, QStringLiteral("CODE"), true,
                         QStringLiteral("the %1 code").arg(word)};

        table.add({op + QStringLiteral("list"),
                   QStringLiteral("The %1s in code order: code, opening and current balance, name.").arg(word),
                   {}, true, {}, [kind](CliContext &ctx, const Args &) { return listParties(ctx, kind); }});
        table.add({op + QStringLiteral("show"),
                   QStringLiteral("One %1 with its opening invoices and its outstanding invoices.").arg(word),
                   {code}, true, {}, [kind](CliContext &ctx, const Args &a) { return showParty(ctx, kind, a); }});
        table.add({op + QStringLiteral("add"),
                   QStringLiteral("Add a %1 with its opening invoices: the code after the last one unless CODE,\n"
                                  "created today, active, pay type 1, in the local currency. The opening balance is what\n"
                                  "the opening invoices still owe in local currency, and the current balance grows by it.")
                       .arg(word),
                   QVector<Param>{{QStringLiteral("code"), Param::Kind::Positional, QStringLiteral("CODE"), false,
                                   QStringLiteral("the code, up to 15 characters; default \"A0001\" or the code after "
                                                  "the last one")},
                                  value(QStringLiteral("copy_from"), "CODE",
                                        QStringLiteral("copy the details (not the code, dates or balances) of this %1")
                                            .arg(word))} +
                       fields,
                   true,
                   QStringLiteral("A code another %1 holds is named (\"UsedBy\") and the next free code taken; a name\n"
                                  "another %1 has asks \"OldName\" and refuses nothing. An opening invoice whose number\n"
                                  "is among the open items is refused (\"UsedBy\") and nothing is stored.")
                       .arg(word),
                   [kind](CliContext &ctx, const Args &a) { return addParty(ctx, kind, a); }});
        table.add({op + QStringLiteral("edit"),
                   QStringLiteral("Change a %1 after the question \"EditRecord\": the fields given, opening invoices\n"
                                  "changed (an invoice number the %1 has: the fields given) or added, and deleted with\n"
                                  "--delete-invoices. The current balance moves by the change of the opening balance.")
                       .arg(word),
                   QVector<Param>{code} + fields +
                       QVector<Param>{value(QStringLiteral("delete_invoices"), "NO,...",
                                            QStringLiteral("opening invoices to delete, with their open items"))},
                   true, {}, [kind](CliContext &ctx, const Args &a) { return editParty(ctx, kind, a); }});
        table.add({op + QStringLiteral("delete"),
                   QStringLiteral("Delete a %1 after the question \"DeleteRecord\"; one whose current balance is not\n"
                                  "zero is kept (\"HaveBal\"). Its opening invoices and open items stay.")
                       .arg(word),
                   {code}, true, {}, [kind](CliContext &ctx, const Args &a) { return deleteParty(ctx, kind, a); }});
    }
}

// Constructing this namespace-scope object hands addPartyCommands to CommandGroup.
const CommandGroup registered(addPartyCommands);

} // namespace
