// report NAME [criteria] [--format F] [--out FILE]: a report, behind the read right of its
// dialog, as the report model in JSON, or written as CSV, text, HTML, PDF, Excel, Lotus or
// Quattro. The criteria and their defaults are those of the report dialogs: the period that
// holds today, the month of today, every account, customer or vendor, the periods of the year
// from the first.
#include "cli/command.h"
#include "cli/context.h"
#include "cli/refusal.h"
#include "cli/reportprinting.h"
#include "base/dates.h"
#include "base/languagefile.h"
#include "reports/accountdetail.h"
#include "reports/balancesheet.h"
#include "reports/chartlist.h"
#include "reports/customerstatements.h"
#include "reports/dailytransactions.h"
#include "reports/partybalances.h"
#include "reports/partyjournals.h"
#include "reports/partylists.h"
#include "reports/export/exportformats.h"
#include "reports/export/csvexport.h"
#include "reports/export/htmlexport.h"
#include "reports/export/textexport.h"
#include "reports/profitandloss.h"
#include "reports/render/reportfile.h"
#include "reports/reportcriteria.h"
#include "reports/reportjson.h"
#include "reports/reportoutput.h"
#include "reports/trialbalance.h"
#include "reports/voucherprint.h"
#include "shell/rights.h"

#include <QFile>
#include <QJsonArray>
#include <cstdio>

namespace {

struct ReportKind {
    const char *name;
    int functionId;    // the read right of the report's dialog
    QStringList takes; // the criteria it takes
    ReportModel (*make)(CliContext &, const Args &);
};

QString text(const Args &args, const char *name)
{
    return args.string(QString::fromLatin1(name));
}

QDate date(const Args &args, const char *name, QDate fallback)
{
    const QString given = text(args, name);
    if (given.isEmpty())
        return fallback;
    const QDate d = dateFromIso(given);
    if (!d.isValid())
        badUsage(QStringLiteral("--%1 takes a date as YYYY-MM-DD, not \"%2\"").arg(QString::fromLatin1(name).replace(u'_', u'-'), given));
    return d;
}

// The period the period reports propose: the one holding today, else the last.
QString period(CliContext &ctx, const Args &args)
{
    const QString given = text(args, "period");
    return given.isEmpty() ? proposedPeriod(ctx.books(), ctx.session.today) : given;
}

// A yes/no criterion: "yes" or "no" (true or false in a batch), the fallback when not given.
bool yesNo(const Args &args, const char *name, bool fallback)
{
    const QJsonValue v = args.fields().value(QString::fromLatin1(name));
    if (v.isBool())
        return v.toBool();
    const QString given = text(args, name).toLower();
    if (given.isEmpty())
        return fallback;
    if (given != QLatin1String("yes") && given != QLatin1String("no"))
        badUsage(QStringLiteral("--%1 takes yes or no, not \"%2\"").arg(QString::fromLatin1(name).replace(u'_', u'-'), given));
    return given == QLatin1String("yes");
}

PartyListCriteria customers(const Args &a)
{
    return {text(a, "from_customer"), text(a, "to_customer")};
}

PartyListCriteria vendors(const Args &a)
{
    return {text(a, "from_vendor"), text(a, "to_vendor")};
}

// The statements' criteria: the customers, this month and the issue date given or left to the report.
StatementCriteria statement(CliContext &ctx, const Args &a)
{
    const DateRange month = monthOf(ctx.session.today);
    return {text(a, "from_customer"), text(a, "to_customer"), date(a, "from_date", month.from),
            date(a, "to_date", month.to), date(a, "date", QDate())};
}

PartyJournalCriteria journalCriteria(CliContext &ctx, const Args &a, const PartyListCriteria &parties)
{
    const DateRange month = monthOf(ctx.session.today);
    return {parties.from, parties.to, date(a, "from_date", month.from), date(a, "to_date", month.to),
            yesNo(a, "skip_empty", true)};
}

ReportModel vouchers(CliContext &ctx, const Args &a, VoucherKind kind)
{
    return voucherPrint(ctx.books(), {kind, text(a, "from_voucher"), text(a, "to_voucher")});
}

const QVector<ReportKind> &reportKinds()
{
    static const QVector<ReportKind> kinds = {
        {"chart-list", 30000, {"from_account", "to_account"},
         [](CliContext &ctx, const Args &a) {
             return chartOfAccountsList(ctx.books(), {text(a, "from_account"), text(a, "to_account")});
         }},
        {"daily-transactions", 31000, {"from_date", "to_date"},
         [](CliContext &ctx, const Args &a) {
             const DateRange month = monthOf(ctx.session.today);
             return dailyTransactions(ctx.books(), {date(a, "from_date", month.from), date(a, "to_date", month.to)});
         }},
        {"account-detail", 32000, {"from_account", "to_account", "from_period", "to_period", "all_accounts"},
         [](CliContext &ctx, const Args &a) {
             AccountDetailCriteria c;
             c.fromAccount = text(a, "from_account");
             c.toAccount = text(a, "to_account");
             c.fromPeriod = a.string(QStringLiteral("from_period"), c.fromPeriod);
             c.toPeriod = text(a, "to_period");
             c.skipNoTransaction = !a.flag(QStringLiteral("all_accounts"));
             return accountDetail(ctx.books(), c);
         }},
        {"trial-balance", 33000, {"period"},
         [](CliContext &ctx, const Args &a) { return trialBalance(ctx.books(), {period(ctx, a)}); }},
        {"profit-and-loss", 34000, {"period"},
         [](CliContext &ctx, const Args &a) { return profitAndLoss(ctx.books(), {period(ctx, a)}); }},
        {"balance-sheet", 35000, {"period"},
         [](CliContext &ctx, const Args &a) { return balanceSheet(ctx.books(), {period(ctx, a)}); }},
        {"transfer-voucher", 10000, {"from_voucher", "to_voucher"},
         [](CliContext &ctx, const Args &a) { return vouchers(ctx, a, VoucherKind::Transfer); }},
        {"income-voucher", 10100, {"from_voucher", "to_voucher"},
         [](CliContext &ctx, const Args &a) { return vouchers(ctx, a, VoucherKind::Income); }},
        {"expense-voucher", 10200, {"from_voucher", "to_voucher"},
         [](CliContext &ctx, const Args &a) { return vouchers(ctx, a, VoucherKind::Expense); }},
        {"customer-list", 46000, {"from_customer", "to_customer"},
         [](CliContext &ctx, const Args &a) { return customerInformationList(ctx.books(), customers(a)); }},
        {"customer-labels", 47000, {"from_customer", "to_customer"},
         [](CliContext &ctx, const Args &a) { return customerMailingLabels(ctx.books(), customers(a)); }},
        {"ar-voucher", 39000, {"from_journal", "to_journal"},
         [](CliContext &ctx, const Args &a) {
             return arVoucherList(ctx.books(), {text(a, "from_journal"), text(a, "to_journal")});
         }},
        {"ar-journal", 40000, {"from_customer", "to_customer", "from_date", "to_date", "skip_empty"},
         [](CliContext &ctx, const Args &a) { return arJournal(ctx.books(), journalCriteria(ctx, a, customers(a))); }},
        {"ap-voucher", 49000, {"from_journal", "to_journal"},
         [](CliContext &ctx, const Args &a) {
             return apVoucherList(ctx.books(), {text(a, "from_journal"), text(a, "to_journal")});
         }},
        {"ap-journal", 50000, {"from_vendor", "to_vendor", "from_date", "to_date", "skip_empty"},
         [](CliContext &ctx, const Args &a) { return apJournal(ctx.books(), journalCriteria(ctx, a, vendors(a))); }},
        {"customer-balance", 41000, {"from_customer", "to_customer", "date", "skip_empty"},
         [](CliContext &ctx, const Args &a) {
             const PartyListCriteria r = customers(a);
             return customerBalance(ctx.books(), {r.from, r.to, date(a, "date", ctx.session.today), !yesNo(a, "skip_empty", false)});
         }},
        {"customer-unpaid", 42000, {"from_customer", "to_customer"},
         [](CliContext &ctx, const Args &a) { return customerUnpaid(ctx.books(), customers(a)); }},
        {"customer-aging", 43000, {"from_customer", "to_customer"},
         [](CliContext &ctx, const Args &a) { return customerAging(ctx.books(), customers(a), ctx.session.today); }},
        {"customer-statement", 44000, {"from_customer", "to_customer", "from_date", "to_date", "date"},
         [](CliContext &ctx, const Args &a) { return customerStatement(ctx.books(), statement(ctx, a)); }},
        {"customer-outstanding-statement", 44500, {"from_customer", "to_customer", "from_date", "to_date", "date"},
         [](CliContext &ctx, const Args &a) {
             return customerOutstandingStatement(ctx.books(), statement(ctx, a), ctx.session.today);
         }},
        {"customer-payments", 45000, {"from_customer", "to_customer", "from_date", "to_date"},
         [](CliContext &ctx, const Args &a) { return customerPayments(ctx.books(), statement(ctx, a)); }},
        {"vendor-balance", 51000, {"from_vendor", "to_vendor"},
         [](CliContext &ctx, const Args &a) { return vendorBalance(ctx.books(), vendors(a)); }},
        {"vendor-unpaid", 52000, {"from_vendor", "to_vendor"},
         [](CliContext &ctx, const Args &a) { return vendorUnpaid(ctx.books(), vendors(a)); }},
        {"vendor-list", 53000, {"from_vendor", "to_vendor"},
         [](CliContext &ctx, const Args &a) { return vendorInformationList(ctx.books(), vendors(a)); }},
    };
    return kinds;
}

QStringList reportNames()
{
    QStringList names;
    for (const ReportKind &k : reportKinds())
        names << QString::fromLatin1(k.name);
    return names;
}

const ReportKind &kindNamed(const QString &name)
{
    for (const ReportKind &k : reportKinds())
        if (name == QLatin1String(k.name))
            return k;
    badUsage(QStringLiteral("No report \"%1\"; reports are %2").arg(name, reportNames().join(QStringLiteral(", "))));
}

void refuseOtherCriteria(const ReportKind &kind, const Args &args)
{
    static const QStringList criteria = {"period",    "from_account", "to_account", "from_period",
                                         "to_period", "from_date",    "to_date",    "all_accounts",
                                         "from_voucher", "to_voucher", "from_customer", "to_customer",
                                         "from_vendor", "to_vendor", "date", "skip_empty",
                                         "from_journal", "to_journal"};
    for (const QString &c : criteria)
        if (args.has(c) && !kind.takes.contains(c))
            badUsage(QStringLiteral("%1 does not take --%2; it takes %3")
                         .arg(QString::fromLatin1(kind.name), QString(c).replace(u'_', u'-'),
                              kind.takes.isEmpty() ? QStringLiteral("no criteria")
                                                   : QStringLiteral("--") + kind.takes.join(QStringLiteral(", --")).replace(u'_', u'-')));
}

// The report's JSON written to stdout as it is made, not held whole first.
void writeReportJsonOut(const ReportModel &model, const ReportOutput &output)
{
    std::fflush(stdout);
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw std::runtime_error("Cannot write the report: " + out.errorString().toStdString());
    writeReportJson(out, model, output);
}

// Whether the result is printed as JSON: with --json, and on every line of a batch.
bool resultIsJson(const CliContext &ctx)
{
    return ctx.options.json || ctx.options.command.value(0) == QLatin1String("batch");
}

Output report(CliContext &ctx, const Args &args)
{
    const ReportKind &kind = kindNamed(args.required(QStringLiteral("name")));
    refuseOtherCriteria(kind, args);
    const QString formatName = args.string(QStringLiteral("format"), QStringLiteral("json"));
    const ExportFormatInfo *format = exportFormatNamed(formatName);
    if (!format)
        badUsage(QStringLiteral("--format takes one of json, csv, txt, html, pdf, xlsx, wk1, wq1, not \"%1\"").arg(formatName));
    const QString out = args.string(QStringLiteral("out"));
    const bool binary = format->format == ExportFormat::Pdf || format->format == ExportFormat::Excel
                        || format->format == ExportFormat::Lotus || format->format == ExportFormat::Quattro;
    if (binary && out.isEmpty())
        badUsage(QStringLiteral("--format %1 needs --out FILE").arg(format->name));

    if (!rightsGate(ctx.books(), ctx.session, ctx.prompter, kind.functionId, Right::Read))
        throwRefusal(ctx);

    const ReportModel model = kind.make(ctx, args);
    const Language language = ctx.options.language;
    const ReportOutput output = commandReportOutput(ctx);

    Output result;
    // The model as JSON is most of the work on a long listing: only made when it is printed.
    if (resultIsJson(ctx))
        result.fields.appendJson(QString::fromUtf8(reportJsonMembers(model, output)));
    result.fields.set(QStringLiteral("format"), format->name);
    if (!out.isEmpty()) {
        if (format->format == ExportFormat::Pdf)
            writeCommandPdf(model, output, language, out);
        else
            saveReport(model, output, format->format, language, out);
        result.fields.set(QStringLiteral("file"), out);
        result.text = QStringLiteral("Wrote %1").arg(out);
        return result;
    }
    switch (format->format) {
    case ExportFormat::Csv: result.text = reportToCsv(model, output); break;
    case ExportFormat::Text: result.text = reportToText(model, output); break;
    case ExportFormat::Html: result.text = reportToHtml(model, output); break;
    default:
        if (resultIsJson(ctx))
            return result;
        // Messages raised on the way are printed before the report: held back with them.
        if (ctx.prompter.lastMessage()) {
            result.text = QString::fromUtf8(reportJsonBytes(model, output));
            break;
        }
        writeReportJsonOut(model, output);
        result.text = QString();
        return result;
    }
    result.text->chop(1); // the line written after it ends it
    return result;
}

void addReportCommand(CommandTable &table)
{
    auto value = [](const char *name, const char *placeholder, const char *help) {
        return Param{QString::fromLatin1(name), Param::Kind::Value, QString::fromLatin1(placeholder), false,
                     QString::fromLatin1(help)};
    };
    table.add({QStringLiteral("report"),
               QStringLiteral("A report: chart-list, trial-balance, profit-and-loss, balance-sheet,\n"
                              "daily-transactions, account-detail, the vouchers transfer-voucher, income-voucher,\n"
                              "expense-voucher (one voucher a page), customer-list, vendor-list, customer-labels\n"
                              "(mailing labels across a sheet). Without --out the report is printed in\n"
                              "its format (json, csv, txt, html); with --json the result carries the report model\n"
                              "(money as decimal text with 4 decimals, dates ISO) in every format."),
               {{QStringLiteral("name"), Param::Kind::Positional, QStringLiteral("NAME"), true,
                 QStringLiteral("the report, e.g. trial-balance")},
                value("period", "P", "trial-balance, profit-and-loss, balance-sheet: the period; default the one holding today, else the last"),
                value("from_account", "CODE", "chart-list, account-detail: the first account; default the first of the chart"),
                value("to_account", "CODE", "chart-list, account-detail: the last account; default the last of the chart"),
                value("from_period", "P", "account-detail: the first period; default 01, the opening balance brought forward"),
                value("to_period", "P", "account-detail: the last period; default the last of the year"),
                value("from_date", "YYYY-MM-DD", "daily-transactions, the statements, customer-payments, the journals: the\n"
                                                 "first day; default the first of this month"),
                value("to_date", "YYYY-MM-DD", "the same reports: the last day; default the last of this month"),
                {QStringLiteral("all_accounts"), Param::Kind::Flag, {}, false,
                 QStringLiteral("account-detail: also the accounts without a journal line in the range")},
                value("from_voucher", "NO", "transfer-voucher, income-voucher, expense-voucher: the first voucher; default the lowest"),
                value("to_voucher", "NO", "transfer-voucher, income-voucher, expense-voucher: the last voucher; default the highest"),
                value("from_customer", "CODE", "the customer reports: the first customer; default the first"),
                value("to_customer", "CODE", "the customer reports: the last customer; default the last"),
                value("from_vendor", "CODE", "the vendor reports: the first vendor; default the first"),
                value("to_vendor", "CODE", "the vendor reports: the last vendor; default the last"),
                value("date", "YYYY-MM-DD", "customer-balance: as at; customer-statement, customer-outstanding-statement:\n"
                                            "the issue date; default today (the statement: its to date)"),
                value("skip_empty", "yes|no", "customer-balance: leave out zero balances (default no); ar-journal,\n"
                                              "ap-journal: leave out parties without a posting in the dates (default yes)"),
                value("from_journal", "NO", "ar-voucher, ap-voucher: the first journal number; default the lowest"),
                value("to_journal", "NO", "ar-voucher, ap-voucher: the last journal number; default the highest"),
                value("format", "F", "json (default), csv, txt, html, pdf, xlsx, wk1 or wq1"),
                value("out", "FILE", "write the report to the file; pdf, xlsx, wk1 and wq1 need it")},
               true,
               QStringLiteral("Each report needs the read right of its dialog (30000 to 35000, 46000, 47000, 53000).\n"
                              "Captions are in the --lang language; a layout file beside the program (ETB.RTM,\n"
                              "CTB.RTM, ...) shapes the PDF."),
               report});
}

const CommandGroup registered(addReportCommand);

} // namespace
