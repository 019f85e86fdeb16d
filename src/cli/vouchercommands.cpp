// The ledger vouchers: voucher add|edit|delete|list|show|resave --kind transfer|income|expense,
// through the same voucher entry as the voucher windows and behind the same rights gates
// (functions 10000, 10100, 10200). A voucher is entered as in the window: Add or Edit, the header
// fields, the lines posted in order by the line rules, Save. It is stored whole or not at all:
// the first refusal (a line's "NoZero", "NotBal", "PeriodLocked", ...) cancels everything of it
// and becomes the operation's failure with that message's key.
#include "base/dates.h"
#include "base/numberformat.h"
#include "cli/command.h"
#include "cli/context.h"
#include "cli/jsonfields.h"
#include "cli/refusal.h"
#include "ledger/periods.h"
#include "ledger/voucherentry.h"
#include "ledger/voucherlist.h"
#include "ledger/voucherresave.h"
#include "shell/rights.h"
#include "store/database.h"
#include "books/masterdata.h"
#include "store/refusedvalue.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

struct KindInfo {
    VoucherKind kind;
    int functionId;
};

KindInfo kindOf(const Args &args)
{
    const QString name = args.required(QStringLiteral("kind")).toLower();
    if (name == QLatin1String("transfer"))
        return {VoucherKind::Transfer, 10000};
    if (name == QLatin1String("income"))
        return {VoucherKind::Income, 10100};
    if (name == QLatin1String("expense"))
        return {VoucherKind::Expense, 10200};
    badUsage(QStringLiteral("--kind takes transfer, income or expense, not \"%1\"").arg(name));
}

// A refusal the rules have shown through the prompter becomes the operation's failure; the one
// plain-text message of voucher entry is the number-replacement question, answered No.
[[noreturn]] void refused(CliContext &ctx)
{
    const auto &last = ctx.prompter.lastMessage();
    if (last && last->key.isEmpty())
        throwDeclined();
    throwRefusal(ctx);
}

void requireDone(CliContext &ctx, EntryResult r)
{
    if (r == EntryResult::Refused)
        refused(ctx);
}

// The window's gate to open it, then the command's own right.
void requireRights(CliContext &ctx, const KindInfo &k, Right right)
{
    for (Right r : {Right::Read, right})
        if (!rightsGate(ctx.books(), ctx.session, ctx.prompter, k.functionId, r))
            refused(ctx);
}

// --- reading the fields ---------------------------------------------------------------------

struct LineInput {
    std::optional<double> item; // edit: the line to change; absent: a new line
    VoucherLine fields;
};

QList<LineInput> linesOf(Database &db, const Args &args, VoucherKind kind, bool editing)
{
    const bool transfer = kind == VoucherKind::Transfer;
    const QStringList known = transfer ? QStringList{"account", "dr", "cr", "remark", "client", "vendor", "invoice",
                                                     "invoice_date", "due"}
                                       : QStringList{"account", "amount", "remark"};
    QList<LineInput> out;
    for (const JsonLine &l : voucherLines(args, known, editing,
                                          QStringLiteral("a %1 voucher line").arg(args.string(QStringLiteral("kind"))))) {
        LineInput in;
        in.item = l.item;
        in.fields.account = l.field("account");
        in.fields.remark = l.field("remark");
        in.fields.clientCode = l.field("client");
        in.fields.vendorCode = l.field("vendor");
        in.fields.invoiceNo = l.field("invoice");
        if (const auto d = l.field("invoice_date"); d && !d->isEmpty())
            in.fields.invoiceDate = dateArg(*d, l.what + QStringLiteral(": \"invoice_date\""));
        if (const auto d = l.field("due"); d && !d->isEmpty())
            in.fields.dueDate = dateArg(*d, l.what + QStringLiteral(": \"due\""));
        for (const auto &[key, field] : {std::pair{"dr", &in.fields.dr}, {"cr", &in.fields.cr}, {"amount", &in.fields.amount}})
            if (l.fields.contains(QLatin1String(key)))
                *field = moneyArg(db, l.fields.value(QLatin1String(key)), l.what);
        out << in;
    }
    return out;
}

// The header fields a voucher of the kind has; the others are refused before anything starts.
struct HeaderInput {
    std::optional<QDate> date;
    std::optional<QString> memo, account, cheque, remark;
    std::optional<Money> amount;
};

HeaderInput headerOf(Database &db, const Args &args, VoucherKind kind)
{
    const bool transfer = kind == VoucherKind::Transfer;
    for (const char *name : {"account", "amount", "cheque", "remark"})
        if (transfer && args.has(QString::fromLatin1(name)))
            badUsage(QStringLiteral("a transfer voucher has no \"%1\"; its lines carry the accounts").arg(QString::fromLatin1(name)));
    if (!transfer && args.has(QStringLiteral("memo")))
        badUsage(QStringLiteral("an income or expense voucher has a \"remark\", not a \"memo\""));
    HeaderInput h;
    if (args.has(QStringLiteral("date")))
        h.date = dateArg(args.string(QStringLiteral("date")), QStringLiteral("--date"));
    const auto given = [&](const char *name, std::optional<QString> &into) {
        if (args.has(QString::fromLatin1(name)))
            into = args.string(QString::fromLatin1(name));
    };
    given("memo", h.memo);
    given("account", h.account);
    given("cheque", h.cheque);
    given("remark", h.remark);
    if (args.has(QStringLiteral("amount")))
        h.amount = moneyArg(db, args.fields().value(QStringLiteral("amount")), QStringLiteral("--amount"));
    return h;
}

void applyHeader(CliContext &ctx, VoucherEntry &entry, const HeaderInput &in)
{
    if (in.date)
        requireDone(ctx, entry.setDate(*in.date));
    Dataset &h = entry.header();
    if (in.memo)
        h.setValue(u"Memo", *in.memo);
    if (in.cheque)
        h.setValue(u"ChequeNo", *in.cheque);
    if (in.remark)
        h.setValue(u"Remark", *in.remark);
    if (in.account)
        entry.setBankAccount(*in.account);
    if (in.amount)
        entry.setAmount(*in.amount);
}

void postLines(CliContext &ctx, VoucherEntry &entry, const QList<LineInput> &lines)
{
    for (const LineInput &l : lines) {
        const LineResult r = l.item ? entry.changeLine(*l.item, l.fields) : entry.addLine(l.fields);
        if (r == LineResult::Refused)
            refused(ctx);
    }
}

Output saved(VoucherEntry &entry)
{
    Output out;
    const QString no = entry.number();
    const QString period = entry.header().string(u"Period");
    out.fields.set(QStringLiteral("no"), no).set(QStringLiteral("period"), period);
    out.text = QStringLiteral("Voucher %1 saved in period %2.").arg(no, period);
    return out;
}

// --- the commands -----------------------------------------------------------------------------

Output addVoucher(CliContext &ctx, const Args &args)
{
    const KindInfo k = kindOf(args);
    Database &db = ctx.books();
    const HeaderInput header = headerOf(db, args, k.kind);
    const QList<LineInput> lines = linesOf(db, args, k.kind, false);
    requireRights(ctx, k, Right::New);
    // A voucher command reads, numbers and writes in one transaction: what it read cannot change
    // before it writes, and a refusal leaves nothing, the number included.
    Transaction whole(db);
    VoucherEntry entry(ctx.masterData(), k.kind); // leaving early cancels and hands the number back
    requireDone(ctx, entry.add());
    if (args.has(QStringLiteral("no")))
        requireDone(ctx, entry.setNumber(args.string(QStringLiteral("no"))));
    applyHeader(ctx, entry, header);
    postLines(ctx, entry, lines);
    requireDone(ctx, entry.save());
    whole.commit();
    return saved(entry);
}

// Edit and Delete ask their question only of a voucher they may change; otherwise the entry
// refuses with its own message ("NoRecord", "PeriodLocked").
bool askFirst(CliContext &ctx, VoucherEntry &entry, const QString &no, QStringView key)
{
    const bool changeable = entry.header().findKey({no}) && periods::isPeriodOpen(ctx.books(), entry.header().string(u"Period"));
    return !changeable || ctx.prompter.confirm(Message::byKey(key).with(no));
}

Output editVoucher(CliContext &ctx, const Args &args)
{
    const KindInfo k = kindOf(args);
    Database &db = ctx.books();
    const QString no = args.required(QStringLiteral("no"));
    const HeaderInput header = headerOf(db, args, k.kind);
    const QList<LineInput> lines = linesOf(db, args, k.kind, true);
    const QList<double> deleted = lineNumbers(args, QStringLiteral("delete_items"));
    requireRights(ctx, k, Right::Edit);
    Transaction whole(db);
    VoucherEntry entry(ctx.masterData(), k.kind);
    if (!askFirst(ctx, entry, no, u"EditRecord"))
        throwDeclined();
    requireDone(ctx, entry.edit(no));
    applyHeader(ctx, entry, header);
    postLines(ctx, entry, lines);
    for (double item : deleted)
        requireDone(ctx, entry.deleteLine(item));
    requireDone(ctx, entry.save());
    whole.commit();
    return saved(entry);
}

Output deleteVoucher(CliContext &ctx, const Args &args)
{
    const KindInfo k = kindOf(args);
    const QString no = args.required(QStringLiteral("no"));
    requireRights(ctx, k, Right::Delete);
    VoucherEntry entry(ctx.masterData(), k.kind);
    if (!askFirst(ctx, entry, no, u"DeleteRecord"))
        throwDeclined();
    requireDone(ctx, entry.remove(no));
    Output out;
    out.fields.set(QStringLiteral("no"), no);
    out.text = QStringLiteral("Voucher %1 deleted.").arg(no);
    return out;
}

QString money(Money m)
{
    return formatNumber(m, u"#,##0.00");
}

Output listVouchers(CliContext &ctx, const Args &args)
{
    const KindInfo k = kindOf(args);
    requireRights(ctx, k, Right::Read);
    const bool transfer = k.kind == VoucherKind::Transfer;
    QList<JsonWriter> rows;
    QStringList lines;
    for (const VoucherSummary &v : voucherSummaries(ctx.books(), k.kind)) {
        JsonWriter row;
        row.set(QStringLiteral("no"), v.number)
            .set(QStringLiteral("date"), v.date.toString(Qt::ISODate))
            .set(QStringLiteral("period"), v.period)
            .set(transfer ? QStringLiteral("ref") : QStringLiteral("cheque"), v.reference);
        if (!transfer)
            row.set(QStringLiteral("account"), v.account);
        row.set(QStringLiteral("debit"), v.debit.toString())
            .set(QStringLiteral("credit"), v.credit.toString())
            .set(transfer ? QStringLiteral("memo") : QStringLiteral("remark"), v.remark);
        rows << row;
        lines << QStringLiteral("%1  %2  %3  %4 %5  %6")
                     .arg(v.number, -15)
                     .arg(v.date.toString(Qt::ISODate), v.period)
                     .arg(money(v.debit), 16)
                     .arg(money(v.credit), 16)
                     .arg(transfer ? v.remark.section(u'\n', 0, 0) : v.account + u' ' + v.remark);
    }
    Output out;
    out.fields.set(QStringLiteral("count"), int(rows.size())).set(QStringLiteral("vouchers"), rows);
    out.text = lines.join(u'\n');
    return out;
}

Output showVoucher(CliContext &ctx, const Args &args)
{
    const KindInfo k = kindOf(args);
    const QString no = args.required(QStringLiteral("no"));
    requireRights(ctx, k, Right::Read);
    MasterData &md = ctx.masterData();
    Dataset &h = md.voucherHeader(k.kind);
    Dataset &l = md.voucherLines(k.kind);
    if (!h.findKey({no}))
        refuseWith(ctx, Message::byKey(u"NoRecord"));
    const JsonWriter header = rowToJson(h.table(), h.values());
    QList<JsonWriter> lines;
    QStringList text{header.text()};
    for (bool more = l.first(); more; more = l.next()) {
        lines << rowToJson(l.table(), l.values());
        text << lines.last().text();
    }
    Output out;
    out.fields.set(QStringLiteral("header"), header).set(QStringLiteral("lines"), lines);
    out.text = text.join(u'\n');
    return out;
}

Output resaveVouchers(CliContext &ctx, const Args &args)
{
    const KindInfo k = kindOf(args);
    requireRights(ctx, k, Right::Read);
    const ResaveResult r = resaveAllVouchers(ctx.masterData(), k.kind);
    switch (r.outcome) {
    case ResaveResult::Outcome::Declined: throwDeclined();
    case ResaveResult::Outcome::Stopped:
        throw CliError(ExitCode::Refused, QStringLiteral("NotInPeriod"),
                       QStringLiteral("Stopped at voucher %1 after %2 re-saved: %3")
                           .arg(r.stoppedAt)
                           .arg(r.resaved)
                           .arg(ctx.prompter.englishText(QStringLiteral("NotInPeriod"))));
    case ResaveResult::Outcome::Done: break;
    }
    Output out;
    out.fields.set(QStringLiteral("resaved"), r.resaved);
    out.text = QStringLiteral("Vouchers re-saved: %1.").arg(r.resaved);
    return out;
}

// --- the table ----------------------------------------------------------------------------

Param value(const char *name, const char *placeholder, const char *help, bool required = false)
{
    return {QString::fromLatin1(name), Param::Kind::Value, QString::fromLatin1(placeholder), required,
            QString::fromLatin1(help)};
}

void addVoucherCommands(CommandTable &table)
{
    const Param kind = value("kind", "transfer|income|expense", "the kind of voucher", true);
    const Param no = {QStringLiteral("no"), Param::Kind::Positional, QStringLiteral("NO"), true,
                      QStringLiteral("the voucher number")};
    const QVector<Param> header = {
        value("date", "YYYY-MM-DD", "the voucher date; its period follows from it (add: default today)"),
        value("memo", "TEXT", "transfer: the voucher's remark"),
        value("account", "CODE", "income and expense: the bank account received into or paid from"),
        value("amount", "AMOUNT", "income and expense: the amount received or paid"),
        value("cheque", "TEXT", "income and expense: the cheque number"),
        value("remark", "TEXT", "income and expense: the remark"),
    };
    const Param lines = value("lines", "JSON",
                              "the lines as a JSON array: transfer {\"account\",\"dr\",\"cr\",\"remark\"} (on the "
                              "receivable and payable accounts also \"client\", \"vendor\", \"invoice\", "
                              "\"invoice_date\", \"due\"), income "
                              "and expense {\"account\",\"amount\",\"remark\"}");

    QVector<Param> add{kind, value("no", "NO", "a number of your own instead of the next one of the series")};
    add << header << lines;
    table.add({QStringLiteral("voucher.add"),
               QStringLiteral("Enter a voucher: numbered from its series, dated today unless --date, its lines\n"
                              "posted in order, saved when debits equal credits. Stored whole or not at all."),
               add, true, {}, addVoucher});

    QVector<Param> edit{kind, no};
    edit << header
         << value("lines", "JSON", "lines to change (with \"item\": only the fields given) or to add (without)")
         << value("delete_items", "N,N", "line numbers to delete");
    table.add({QStringLiteral("voucher.edit"),
               QStringLiteral("Change a voucher whose period is open, after the question \"EditRecord\": header\n"
                              "fields, then the lines in order, then the deletions; saved when it balances."),
               edit, true, {}, editVoucher});
    table.add({QStringLiteral("voucher.delete"),
               QStringLiteral("Delete a voucher whose period is open, after the question \"DeleteRecord\"; every\n"
                              "balance its lines moved is restored."),
               {kind, no}, true, {}, deleteVoucher});
    table.add({QStringLiteral("voucher.list"), QStringLiteral("The vouchers of a kind in number order."), {kind}, true,
               {}, listVouchers});
    table.add({QStringLiteral("voucher.show"), QStringLiteral("A voucher's header and lines, every field."), {kind, no},
               true, {}, showVoucher});
    table.add({QStringLiteral("voucher.resave"),
               QStringLiteral("Re-save every voucher of a kind after the question \"ReSave\": journal rows and\n"
                              "totals written again, balances unchanged; stops at a voucher dated in no period."),
               {kind}, true, {}, resaveVouchers});
}

const CommandGroup registered(addVoucherCommands);

} // namespace
