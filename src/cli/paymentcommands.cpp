// Customers' receipts and payments to vendors: receipt|payment add|edit|delete|list|show. A
// voucher names its party and pays the party's open invoices line by line; it is stored whole or
// not at all, like a ledger voucher. They are receivable and payable voucher entry, so they sit
// behind the rights of the transfer voucher window (function 10000).
#include "base/numberformat.h"
#include "cli/command.h"
#include "cli/context.h"
#include "cli/jsonfields.h"
#include "cli/refusal.h"
#include "receivables/paymentvoucherentry.h"
#include "shell/rights.h"
#include "store/database.h"
#include "store/dataset.h"

#include <QJsonArray>

namespace {

// Every receipt and payment command checks its rights against this function number.
constexpr int VoucherEntryFunction = 10000;

// Holds what differs between receipts and payments: the entry's party, the option name and the
// journal's table and column names.
struct PartyKind {
    PaymentVoucherEntry::Party party;
    const char *partyOption; // "customer" / "vendor"
    const char *journal;     // the voucher table's SQL name
    // The journal column that holds the party's code.
    const char *code;
    // The header column holding the voucher total, read by saved and listVouchers.
    const char *total;
};

// These two objects live for the whole program, which the command lambdas built in addKind rely
// on.
const PartyKind receipts{PaymentVoucherEntry::Party::Customer, "customer", "ARJNL", "ClientCode", "TotalCr"};
const PartyKind payments{PaymentVoucherEntry::Party::Vendor, "vendor", "ApJnl", "VendorCode", "TotalDr"};

// The read right is checked first, then the command's own right; the first one refused throws. For
// list and show, Read is passed both times.
void requireRights(CliContext &ctx, Right right)
{
    for (Right r : {Right::Read, right})
        if (!rightsGate(ctx.books(), ctx.session, ctx.prompter, VoucherEntryFunction, r))
            throwRefusal(ctx);
}

// Only Refused stops the command; every other result lets it go on.
void requireDone(CliContext &ctx, EntryResult r)
{
    if (r == EntryResult::Refused)
        throwRefusal(ctx);
}

// item is the number of the line to change; when absent the line is added.
struct LineInput {
    std::optional<double> item;
    PaymentLine fields;
};

// editing is passed on to voucherLines, which decides whether a line may carry "item".
QList<LineInput> linesOf(Database &db, const Args &args, bool editing)
{
    QList<LineInput> out;
    for (const JsonLine &l : voucherLines(args, {"invoice", "pay", "remark"}, editing, QStringLiteral("a payment line"))) {
        LineInput in;
        in.item = l.item;
        in.fields.invoiceNo = l.field("invoice");
        in.fields.remark = l.field("remark");
        if (l.fields.contains(QStringLiteral("pay")))
            in.fields.pay = moneyArg(db, l.fields.value(QStringLiteral("pay")), l.what);
        out << in;
    }
    return out;
}

// The header fields given, then the lines, then the deletions.
void fill(CliContext &ctx, PaymentVoucherEntry &entry, const PartyKind &k, const Args &args, bool editing)
{
    // The lines are parsed before anything is set, so a malformed --lines fails before the header
    // changes.
    const QList<LineInput> lines = linesOf(ctx.books(), args, editing);
    const QString party = QString::fromLatin1(k.partyOption);
    if (args.has(party))
        entry.setParty(args.string(party));
    if (args.has(QStringLiteral("date")))
        entry.setDate(dateArg(args.string(QStringLiteral("date")), QStringLiteral("--date")));
    if (args.has(QStringLiteral("cheque")))
        entry.header().setValue(u"ChequeNo", args.string(QStringLiteral("cheque")));
    if (args.has(QStringLiteral("memo")))
        entry.header().setValue(u"Memo", args.string(QStringLiteral("memo")));
    for (const LineInput &l : lines) {
        // A refused line throws at once, so the lines after it are not entered.
        const LineResult r = l.item ? entry.changeLine(*l.item, l.fields) : entry.addLine(l.fields);
        if (r == LineResult::Refused)
            throwRefusal(ctx);
    }
    // Each deletion must be done, or the command stops there.
    for (double item : lineNumbers(args, QStringLiteral("delete_items")))
        requireDone(ctx, entry.deleteLine(item));
}

// Reads the number and total after save, so they show what was stored, including a number taken
// from the series.
Output saved(PaymentVoucherEntry &entry, const PartyKind &k)
{
    Output out;
    const QString no = entry.number();
    const Money total = entry.header().money(QString::fromLatin1(k.total));
    // The JSON total uses Money's own text; the message groups thousands with two decimals, e.g.
    // 1234.5 becomes "1,234.50".
    out.fields.set(QStringLiteral("no"), no).set(QStringLiteral("total"), total.toString());
    out.text = QStringLiteral("Voucher %1 saved: %2.").arg(no, formatNumber(total, u"#,##0.00"));
    return out;
}

Output addVoucher(CliContext &ctx, const Args &args, const PartyKind &k)
{
    requireRights(ctx, Right::New);
    // Declared before entry, so on an early exit entry is destroyed first, while this transaction
    // still exists.
    Transaction whole(ctx.books()); // as a ledger voucher: read, numbered and written at one moment
    PaymentVoucherEntry entry(ctx.masterData(), k.party); // leaving early cancels and hands the number back
    entry.add();
    // A number given replaces the one add() proposed.
    if (args.has(QStringLiteral("no")))
        entry.setNumber(args.string(QStringLiteral("no")));
    fill(ctx, entry, k, args, false);
    requireDone(ctx, entry.save());
    // Reached only after save succeeded.
    whole.commit();
    return saved(entry, k);
}

Output editVoucher(CliContext &ctx, const Args &args, const PartyKind &k)
{
    const QString no = args.required(QStringLiteral("no"));
    requireRights(ctx, Right::Edit);
    Transaction whole(ctx.books());
    PaymentVoucherEntry entry(ctx.masterData(), k.party);
    // The "EditRecord" question is asked only for a voucher that exists; a missing number goes on
    // to edit(), which gives its own answer. Declining throws before anything changes.
    if (entry.header().findKey({no, no}) && !ctx.prompter.confirm(Message::byKey(u"EditRecord").with(no)))
        throwDeclined();
    requireDone(ctx, entry.edit(no));
    fill(ctx, entry, k, args, true);
    requireDone(ctx, entry.save());
    whole.commit();
    return saved(entry, k);
}

Output deleteVoucher(CliContext &ctx, const Args &args, const PartyKind &k)
{
    const QString no = args.required(QStringLiteral("no"));
    requireRights(ctx, Right::Delete);
    PaymentVoucherEntry entry(ctx.masterData(), k.party);
    // As in edit, "DeleteRecord" is asked only for a voucher that exists; deleting opens no
    // Transaction of its own.
    if (entry.header().findKey({no, no}) && !ctx.prompter.confirm(Message::byKey(u"DeleteRecord").with(no)))
        throwDeclined();
    requireDone(ctx, entry.remove(no));
    Output out;
    out.fields.set(QStringLiteral("no"), no);
    out.text = QStringLiteral("Voucher %1 deleted.").arg(no);
    return out;
}

// The vouchers of the kind: journal rows of type "PM" filed under their own number (the payment
// rows of ledger voucher lines are filed under the invoice they pay).
Output listVouchers(CliContext &ctx, const Args &, const PartyKind &k)
{
    requireRights(ctx, Right::Read);
    // The column and table names are spliced in from k; JnlNo = BillNo keeps only rows filed under
    // the voucher's own number.
    SqlResult q = ctx.books().exec(QStringLiteral("SELECT JnlNo, JnlDate, %1, %2, ChequeNo FROM %3 "
                                                  "WHERE VoucherType = 'PM' AND JnlNo = BillNo ORDER BY JnlNo")
                                       .arg(QLatin1String(k.code), QLatin1String(k.total), QLatin1String(k.journal)));
    QList<JsonWriter> rows;
    QStringList text;
    while (q.next()) {
        // The total column is read as integer units and turned into Money.
        const Money total = Money::fromUnits(q.value(3).toLongLong());
        JsonWriter row;
        row.set(QStringLiteral("no"), q.value(0).toString())
            .set(QStringLiteral("date"), q.value(1).toString())
            .set(QString::fromLatin1(k.partyOption), q.value(2).toString())
            .set(QStringLiteral("total"), total.toString())
            .set(QStringLiteral("cheque"), q.value(4).toString());
        rows << row;
        // Text columns are separated by two spaces; the cheque number appears only in the JSON.
        text << QStringLiteral("%1  %2  %3  %4").arg(q.value(0).toString(), q.value(1).toString(),
                                                      q.value(2).toString(), formatNumber(total, u"#,##0.00"));
    }
    Output out;
    out.fields.set(QStringLiteral("count"), int(rows.size())).set(QStringLiteral("vouchers"), rows);
    out.text = text.join(u'\n');
    return out;
}

Output showVoucher(CliContext &ctx, const Args &args, const PartyKind &k)
{
    const QString no = args.required(QStringLiteral("no"));
    requireRights(ctx, Right::Read);
    PaymentVoucherEntry entry(ctx.masterData(), k.party);
    // An unknown number is refused with "NoRecord".
    if (!entry.header().findKey({no, no}))
        refuseWith(ctx, Message::byKey(u"NoRecord"));
    const JsonWriter header = rowToJson(entry.header().table(), entry.header().values());
    QList<JsonWriter> lines;
    // The text starts with the header's own text, followed by one line per voucher line.
    QStringList text{header.text()};
    Dataset &l = entry.lines();
    for (bool more = l.first(); more; more = l.next()) {
        lines << rowToJson(l.table(), l.values());
        text << lines.last().text();
    }
    Output out;
    out.fields.set(QStringLiteral("header"), header).set(QStringLiteral("lines"), lines);
    out.text = text.join(u'\n');
    return out;
}

// Every option made here is optional.
Param value(const char *name, const char *placeholder, const char *help)
{
    return {QString::fromLatin1(name), Param::Kind::Value, QString::fromLatin1(placeholder), false,
            QString::fromLatin1(help)};
}

// Registers the five commands of one kind under word, e.g. "receipt.add" through "receipt.show".
void addKind(CommandTable &table, const char *word, const PartyKind &k)
{
    const QString name = QString::fromLatin1(word);
    const QString party = QString::fromLatin1(k.partyOption);
    const Param no = {QStringLiteral("no"), Param::Kind::Positional, QStringLiteral("NO"), true,
                      QStringLiteral("the voucher number")};
    const QVector<Param> header = {
        {party, Param::Kind::Value, QStringLiteral("CODE"), false,
         QStringLiteral("the %1 whose invoices the voucher pays").arg(party)},
        value("date", "YYYY-MM-DD", "the voucher date (add: default today)"),
        value("cheque", "TEXT", "the cheque number"),
        value("memo", "TEXT", "a note"),
    };
    const Param lines = value("lines", "JSON", "the lines as a JSON array of {\"invoice\",\"pay\",\"remark\"}");
    // Turns a three-argument command into the two-argument form CommandTable takes; k is captured
    // by reference, so it must outlive the table, which receipts and payments do.
    const auto bind = [&k](Output (*f)(CliContext &, const Args &, const PartyKind &)) {
        return [f, &k](CliContext &ctx, const Args &args) { return f(ctx, args, k); };
    };

    // add has no positional argument: an optional number, the header options and the lines.
    QVector<Param> add{value("no", "NO", "a number of your own instead of the next one of the series")};
    add << header << lines;
    table.add({name + QStringLiteral(".add"),
               QStringLiteral("Enter a %1: numbered from its series, each line paying one open invoice of the\n"
                              "%2 (cut to what the invoice still owes). Stored whole or not at all.")
                   .arg(name, party),
               add, true, {}, bind(addVoucher)});
    // edit takes the required number, the header options, lines that may carry "item", and the
    // deletions.
    QVector<Param> edit{no};
    edit << header << value("lines", "JSON", "lines to change (with \"item\") or to add (without)")
         << value("delete_items", "N,N", "line numbers to delete");
    table.add({name + QStringLiteral(".edit"),
               QStringLiteral("Change a %1 after the question \"EditRecord\": header fields, lines, deletions.").arg(name),
               edit, true, {}, bind(editVoucher)});
    table.add({name + QStringLiteral(".delete"),
               QStringLiteral("Delete a %1 after the question \"DeleteRecord\"; its payments come off the invoices.")
                   .arg(name),
               {no}, true, {}, bind(deleteVoucher)});
    table.add({name + QStringLiteral(".list"), QStringLiteral("The %1s in number order.").arg(name), {}, true, {},
               bind(listVouchers)});
    table.add({name + QStringLiteral(".show"), QStringLiteral("A %1 with its lines, every field.").arg(name), {no},
               true, {}, bind(showVoucher)});
}

void addPaymentCommands(CommandTable &table)
{
    // Receipts pay customers' invoices and payments pay vendors' invoices.
    addKind(table, "receipt", receipts);
    addKind(table, "payment", payments);
}

} // namespace

// Constructing this namespace-scope object hands addPaymentCommands to CommandGroup.
const CommandGroup registered(addPaymentCommands);
