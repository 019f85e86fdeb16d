// cheque: the cheque of the "Print Cheque" window, behind the read right of function 88000:
// the payee typed or taken from a customer, vendor or employee, the amount in figures and in
// words (English, or Chinese characters), the date and the bearer mark; written as a PDF on the
// cheque page or as JSON with its items. Nothing is stored.
#include "base/dates.h"
#include "cli/command.h"
#include "cli/context.h"
#include "cli/refusal.h"
#include "cli/reportprinting.h"
#include "reports/chequeprint.h"
#include "reports/partychoices.h"
#include "reports/export/wholefile.h"
#include "reports/reportoutput.h"
#include "shell/rights.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Read right of this function number guards the cheque, as in the window.
constexpr int ChequeFunction = 88000;

QString payee(CliContext &ctx, const Args &args)
{
    const struct {
        const char *option;
        PayeeKind kind;
        const char *what;
    } sources[] = {{"customer", PayeeKind::Customer, "customer"},
                   {"vendor", PayeeKind::Vendor, "vendor"},
                   {"staff", PayeeKind::Staff, "employee"}};
    // Each of --payee, --customer, --vendor and --staff that is given adds one to the count. Every
    // party code is looked up before the count is checked, so an unknown code is reported before
    // "Give the payee once". With none given, the payee is empty text.
    int given = args.has(QStringLiteral("payee")) ? 1 : 0;
    QString name = args.string(QStringLiteral("payee"));
    for (const auto &s : sources) {
        const QString option = QString::fromLatin1(s.option);
        if (!args.has(option))
            continue;
        ++given;
        const QString code = args.string(option);
        const std::optional<QString> found = partyName(ctx.books(), s.kind, code);
        if (!found)
            badUsage(QStringLiteral("No %1 \"%2\"").arg(QString::fromLatin1(s.what), code));
        // The name found replaces any typed --payee; that case still ends in the "give once" error
        // because the count reaches 2.
        name = *found;
    }
    if (given > 1)
        badUsage(QStringLiteral("Give the payee once: --payee, --customer, --vendor or --staff"));
    return name;
}

Output cheque(CliContext &ctx, const Args &args)
{
    // All usage checks (amount, format, out, words, date) run before the rights gate, and the
    // party lookups run only after it. A malformed command therefore fails without asking for
    // rights.
    const QString amountText = args.required(QStringLiteral("amount"));
    const std::optional<Money> amount = Money::parse(amountText);
    if (!amount)
        badUsage(QStringLiteral("%1 is not a number that can be recognised!").arg(amountText));
    const QString format = args.string(QStringLiteral("format"), QStringLiteral("json"));
    if (format != u"json" && format != u"pdf")
        badUsage(QStringLiteral("--format takes json or pdf, not \"%1\"").arg(format));
    const QString out = args.string(QStringLiteral("out"));
    if (format == u"pdf" && out.isEmpty())
        badUsage(QStringLiteral("--format pdf needs --out FILE"));
    ChequeDetails details;
    details.amount = *amount;
    // The default words language follows the session language; --words en or chinese overrides it.
    details.words = chequeWordsLanguage(ctx.options.language);
    if (args.has(QStringLiteral("words"))) {
        const QString words = args.string(QStringLiteral("words"));
        if (words != u"en" && words != u"chinese")
            badUsage(QStringLiteral("--words takes en or chinese, not \"%1\"").arg(words));
        details.words = words == u"chinese" ? WordsLanguage::Chinese : WordsLanguage::English;
    }
    details.date = ctx.session.today;
    if (args.has(QStringLiteral("date"))) {
        details.date = dateFromIso(args.string(QStringLiteral("date")));
        if (!details.date.isValid())
            badUsage(QStringLiteral("--date takes a date as YYYY-MM-DD"));
    }
    details.bearer = args.flag(QStringLiteral("bearer"));
    if (!rightsGate(ctx.books(), ctx.session, ctx.prompter, ChequeFunction, Right::Read))
        throwRefusal(ctx);
    details.payee = payee(ctx, args);

    ReportModel model;
    try {
        // A failure to put the amount into words becomes a Refused result with key AmountInWords,
        // not a usage error.
        model = chequePrint(details);
    } catch (const AmountWordsError &e) {
        throw CliError(ExitCode::Refused, QStringLiteral("AmountInWords"), QString::fromUtf8(e.what()));
    }
    const ReportOutput output = commandReportOutput(ctx);
    // The cheque's values are read from the first row of the first group of the model.
    const ReportLine &row = model.groups.front().rows.front();
    QJsonObject items;
    // Each column's text, as the report would show it, is keyed by the lower-cased column name.
    // amount and date are then overwritten with the plain amount and the ISO date.
    for (int c = 0; c < model.columns.size(); ++c)
        items.insert(model.columns[c].name.toLower(), output.cellText(model, row, c));
    items.insert(QStringLiteral("amount"), details.amount.toString());
    items.insert(QStringLiteral("date"), dateToIso(details.date));

    Output result;
    // Only these five keys go into the result fields; a key no column produced gives an undefined
    // JSON value.
    for (const QString &key : {QStringLiteral("payee"), QStringLiteral("date"), QStringLiteral("amount"),
                               QStringLiteral("bearer"), QStringLiteral("words")})
        result.fields.set(key, items.value(key));
    result.text = items.value(QStringLiteral("words")).toString();
    // Without --out the result text is the amount in words; with --out the chosen file is written
    // and the text only names it.
    if (!out.isEmpty()) {
        if (format == u"pdf")
            writeCommandPdf(model, output, ctx.options.language, out);
        else
            writeWholeFile(out, QJsonDocument(items).toJson(QJsonDocument::Indented));
        result.fields.set(QStringLiteral("file"), out);
        result.text = QStringLiteral("Wrote %1").arg(out);
    }
    return result;
}

void addChequeCommand(CommandTable &table)
{
    auto value = [](const char *name, const char *placeholder, bool required, const char *help) {
        return Param{QString::fromLatin1(name), Param::Kind::Value, QString::fromLatin1(placeholder), required,
                     QString::fromLatin1(help)};
    };
    table.add({QStringLiteral("cheque"),
               QStringLiteral("A cheque: the payee, the date, the amount in figures and in words, the bearer mark.\n"
                              "Without --out the words are printed; --format json --out FILE writes the items\n"
                              "(payee, date, amount, bearer, words), --format pdf --out FILE the cheque page."),
               {value("amount", "A", true, "the amount, above zero and at most 999,999,999.99 for the words"),
                value("payee", "TEXT", false, "the payee as typed"),
                value("customer", "CODE", false, "the payee: this customer's name"),
                value("vendor", "CODE", false, "the payee: this vendor's name"),
                value("staff", "CODE", false, "the payee: this employee's English name"),
                value("date", "YYYY-MM-DD", false, "the cheque's date; default today"),
                {QStringLiteral("bearer"), Param::Kind::Flag, {}, false,
                 QStringLiteral("a bearer cheque: no stars over \"OR BEARER\"")},
                value("words", "en|chinese", false, "the words' language; default Chinese with --lang big5, else English"),
                value("format", "F", false, "json (default) or pdf"),
                value("out", "FILE", false, "write the cheque to the file; pdf needs it")},
               true,
               QStringLiteral("Needs the read right of function 88000. Amounts above 999,999,999 have no words and\n"
                              "are refused (AmountInWords)."),
               cheque});
}

const CommandGroup registered(addChequeCommand);

} // namespace
