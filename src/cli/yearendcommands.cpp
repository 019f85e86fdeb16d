// audit and year-end: the two commands that rewrite whole tables of the books, each behind the
// read right of its window's function and only while no other workstation has the books open.
// audit prints its log and what it changed; year-end names the safety copy it kept.
#include "cli/command.h"
#include "cli/context.h"
#include "cli/refusal.h"
#include "ledger/accountingyear.h"
#include "ledger/auditor.h"
#include "ledger/yearend.h"
#include "store/database.h"
#include "store/prompter.h"

#include <QJsonArray>

namespace {

// Keeps every log line the auditor reports, in order, so that audit can return them as text and as
// a JSON array and save them to a file. Status updates carry nothing kept here, so they are
// dropped.
class CollectedLog : public auditor::Observer {
public:
    QStringList lines;
    void log(const QString &line) override { lines << line; }
    void status(const QString &, int, int) override {}
};

// Maps each repair counter to a snake_case key. Every counter is written, including zeros, so the
// JSON always has all eleven keys.
JsonWriter repairFields(const auditor::Repairs &r)
{
    JsonWriter out;
    out.set(QStringLiteral("opening_items_added"), r.openingItemsAdded)
        .set(QStringLiteral("opening_items_removed"), r.openingItemsRemoved)
        .set(QStringLiteral("journal_rows_removed"), r.journalRowsRemoved)
        .set(QStringLiteral("journal_rows_added"), r.journalRowsAdded)
        .set(QStringLiteral("stock_journal_rows_removed"), r.stockJournalRowsRemoved)
        .set(QStringLiteral("paid_amounts_corrected"), r.paidAmountsCorrected)
        .set(QStringLiteral("party_balances_corrected"), r.partyBalancesCorrected)
        .set(QStringLiteral("stock_items_corrected"), r.stockItemsCorrected)
        .set(QStringLiteral("balance_rows_added"), r.balanceRowsAdded)
        .set(QStringLiteral("balance_rows_corrected"), r.balanceRowsCorrected)
        .set(QStringLiteral("running_balances_corrected"), r.runningBalancesCorrected);
    return out;
}

// Lists only the counters above zero, in the array's order, joined by "; " and closed with a
// period. For example, 3 paid amounts and 1 added balance row give "3 paid amounts corrected; 1
// balance rows added."
QString repairSummary(const auditor::Repairs &r)
{
    if (r.total() == 0)
        return QStringLiteral("Nothing needed repair.");
    const std::pair<int, const char *> counts[] = {
        {r.openingItemsAdded, "open items written for opening invoices"},
        {r.openingItemsRemoved, "opening open items removed"},
        {r.journalRowsRemoved, "journal rows removed"},
        {r.journalRowsAdded, "journal rows written"},
        {r.stockJournalRowsRemoved, "stock journal rows removed"},
        {r.paidAmountsCorrected, "paid amounts corrected"},
        {r.partyBalancesCorrected, "customer and vendor balances corrected"},
        {r.stockItemsCorrected, "stock on hand corrected"},
        {r.balanceRowsAdded, "balance rows added"},
        {r.balanceRowsCorrected, "balance rows corrected"},
        {r.runningBalancesCorrected, "running balances corrected"},
    };
    QStringList out;
    for (const auto &[count, what] : counts)
        if (count > 0)
            out << QStringLiteral("%1 %2").arg(count).arg(QString::fromLatin1(what));
    return out.join(QStringLiteral("; ")) + u'.';
}

// The right is checked before exclusive use is asked for. The ExclusiveUse is held in a named
// local, so it lives until the command returns, including while the log is saved and the output is
// built.
Output audit(CliContext &ctx, const Args &args)
{
    requireReadRight(ctx, auditor::AuditorFunction);
    const ExclusiveUse exclusive = requireExclusive(ctx);
    auditor::Checks checks;
    // The flag only turns off the stock journal check. The stock on hand is still recomputed.
    checks.stockJournal = !args.flag(QStringLiteral("no_stock_journal"));
    // An empty value means no log file is written, both on success and on failure.
    const QString logFile = args.string(QStringLiteral("log"));

    CollectedLog log;
    auditor::Repairs repairs;
    try {
        repairs = auditor::run(ctx.books(), ctx.session, ctx.prompter, checks, log);
    } catch (...) {
        // The log of the steps done is kept also when one failed: they stay repaired.
        if (!logFile.isEmpty())
            auditor::saveLog(log.lines, logFile);
        // The exception is rethrown unchanged after the log is saved, so the caller still sees the
        // failure and gets no Output.
        throw;
    }
    if (!logFile.isEmpty())
        auditor::saveLog(log.lines, logFile);

    Output out;
    out.fields.set(QStringLiteral("repairs"), repairFields(repairs))
        .set(QStringLiteral("log"), QJsonArray::fromStringList(log.lines));
    // The text output is the full log, one step per line, followed by the one-line summary.
    out.text = log.lines.join(u'\n') + u'\n' + repairSummary(repairs);
    return out;
}

// Year end reports status the same way the auditor does, but the command line shows none of it.
class NoProgress : public yearend::Progress {
public:
    void status(const QString &, int) override {}
};

// The date is parsed before any right or exclusivity check, so a malformed date is refused as bad
// usage without touching the books. After that come the right, exclusive use, the confirmation,
// the run and the outcome check, in that order.
Output closeYear(CliContext &ctx, const Args &args)
{
    const QString given = args.required(QStringLiteral("end_date"));
    // Only the ISO form is accepted. A well-formed string naming a day that does not exist, such
    // as the 30th of February, also gives an invalid QDate and is refused.
    const QDate endDate = QDate::fromString(given, Qt::ISODate);
    if (!endDate.isValid())
        badUsage(QStringLiteral("--end-date takes a date as YYYY-MM-DD, not \"%1\"").arg(given));
    requireReadRight(ctx, accountingyear::YearEndFunction);
    const ExclusiveUse exclusive = requireExclusive(ctx);
    // The confirmation comes after exclusive use is secured, so declining it leaves the books
    // unchanged.
    if (!ctx.prompter.confirm(Message::byKey(u"YearEnd", Message::Kind::Warning)))
        throwDeclined();
    NoProgress progress;
    const yearend::Result result = yearend::run(ctx.books(), ctx.session, ctx.prompter, endDate, progress);
    // The outcome is checked before any field is read from the result, so no output is built from
    // a run that did not finish.
    requireDone(ctx, result.outcome);

    Output out;
    // The JSON keeps the net profit and closing stock at full precision, while the text below
    // rounds the profit to two decimals.
    out.fields.set(QStringLiteral("net_profit"), result.figures.netProfit().toString())
        .set(QStringLiteral("closing_stock"), result.figures.closingStock.toString())
        .set(QStringLiteral("start_date"), result.newStart.toString(Qt::ISODate))
        .set(QStringLiteral("safety_copy"), result.safetyCopy);
    // The third line is the prompter's "YearEndCompleted" text with the safety copy's name put in
    // for its first placeholder.
    out.text = QStringLiteral("Net profit %1 closed into retained earnings; the new year starts on %2.\n%3")
                   .arg(result.figures.netProfit().toString(2), result.newStart.toString(Qt::ISODate),
                        ctx.prompter.text(QStringLiteral("YearEndCompleted")).arg(result.safetyCopy));
    return out;
}

// Each entry holds the name, the help text, the parameters (name, kind, value placeholder, whether
// required, help), a flag, the notes and the handler.
void addYearEndCommands(CommandTable &table)
{
    table.add({QStringLiteral("audit"),
               QStringLiteral("Run the transaction auditor: repair the links between records and recompute paid amounts,\n"
                              "customer and vendor balances, stock on hand and every balance row from the journal."),
               {{QStringLiteral("no_stock_journal"), Param::Kind::Flag, {}, false,
                 QStringLiteral("leave the stock journal unchecked (stock on hand is still recomputed)")},
                {QStringLiteral("log"), Param::Kind::Value, QStringLiteral("FILE"), false,
                 QStringLiteral("also save the log to this text file")}},
               true,
               QStringLiteral("Refused with MoreUser while another workstation has the books open."),
               audit});
    table.add({QStringLiteral("year-end"),
               QStringLiteral("Close the accounting year: the net profit into retained earnings, the closing stock into the\n"
                              "opening stock, current balances into openings, the year's transactions deleted, open invoices\n"
                              "kept as opening invoices, the new year starting the day after the end date."),
               {{QStringLiteral("end_date"), Param::Kind::Value, QStringLiteral("D"), true,
                 QStringLiteral("the last day of the year being closed; no journal row may be dated after it")}},
               true,
               QStringLiteral("Asks \"YearEnd\" and \"ConfirmYearEnd\" (--assume-no declines). A copy of the books is kept first\n"
                              "under backup/ in the data folder, named after the year, and the run is all or nothing.\n"
                              "Refused with MoreUser while another workstation has the books open."),
               closeYear});
}

// A file-local object built from addYearEndCommands. Nothing else in this file refers to it.
const CommandGroup registered(addYearEndCommands);

} // namespace
