// init: create or upgrade a data folder, optionally set up the accounting year, the company and
// its currency and the default chart, and show what the folder now holds: its data version and
// every table with its row count.
#include "cli/command.h"
#include "cli/context.h"
#include "cli/refusal.h"
#include "ledger/accountingyear.h"
#include "ledger/defaultchart.h"
#include "ledger/periods.h"
#include "shell/upgrade.h"
#include "store/database.h"
#include "store/dataset.h"
#include "books/masterdata.h"

#include <optional>

namespace {

QString openingName(UpgradeOutcome::Reason reason)
{
    switch (reason) {
    case UpgradeOutcome::Reason::FolderCreated: return QStringLiteral("created");
    case UpgradeOutcome::Reason::NewFolder: return QStringLiteral("filled");
    case UpgradeOutcome::Reason::OldVersion: return QStringLiteral("upgraded");
    case UpgradeOutcome::Reason::None: break;
    }
    return QStringLiteral("current");
}

int rowCount(Database &db, const TableDef &t)
{
    SqlResult r = db.exec(QStringLiteral("SELECT COUNT(*) FROM ") + Database::quote(t.sqlName));
    return r.next() ? r.value(0).toInt() : 0;
}

// The accounting year from --start-date and --periods; a start or count not given is the one
// the accounting period window proposes.
void setUpYear(CliContext &ctx, const Args &args)
{
    Database &db = ctx.books();
    const accountingyear::Year proposed = accountingyear::proposal(db, ctx.session);
    QDate start = proposed.startDate;
    if (args.has(QStringLiteral("start_date"))) {
        const QString text = args.string(QStringLiteral("start_date"));
        start = QDate::fromString(text, Qt::ISODate);
        if (!start.isValid())
            badUsage(QStringLiteral("--start-date takes a date as YYYY-MM-DD, not \"%1\"").arg(text));
    }
    const int count = args.integer(QStringLiteral("periods")).value_or(proposed.periodCount);
    if (count < 1 || count > accountingyear::MaxPeriodCount)
        badUsage(QStringLiteral("--periods takes 1 to %1").arg(accountingyear::MaxPeriodCount));
    if (!accountingyear::mayReplaceYear(db, ctx.session, ctx.prompter))
        throwRefusal(ctx);
    ctx.session.periodCount = accountingyear::setUp(db, start, count);
}

// The company's name and home currency, as the company and currency windows store them: the
// company record through taCompany (its Edit right), a currency not yet on file through
// taCurrency (its New right; a new currency has the rate 1).
void setCompany(CliContext &ctx, const std::optional<QString> &name, const std::optional<QString> &currencyCode)
{
    MasterData &md = ctx.masterData();
    if (currencyCode && !md.taCurrency().findKey({*currencyCode})) {
        md.taCurrency().insert();
        md.taCurrency().setValue(u"CurCode", *currencyCode);
        md.taCurrency().post();
    }
    Dataset &company = md.taCompany();
    if (company.first())
        company.edit();
    else
        company.insert();
    if (name)
        company.setValue(u"EName", *name);
    if (currencyCode)
        company.setValue(u"CurCode", *currencyCode);
    company.post();
}

std::optional<QString> optionalText(const Args &args, const QString &name)
{
    return args.has(name) ? std::optional(args.string(name)) : std::nullopt;
}

Output init(CliContext &ctx, const Args &args)
{
    const OpenedBooks &opened = ctx.opened();
    Database &db = *opened.db;
    const std::optional<QString> company = optionalText(args, QStringLiteral("company"));
    const std::optional<QString> currency = optionalText(args, QStringLiteral("currency"));
    const bool defaultChart = args.flag(QStringLiteral("default_chart"));
    // The company, currency and chart are set up by a user, through the rights of their windows.
    if ((company || currency || defaultChart) && ctx.session.currentUserId.isEmpty())
        throw CliError(ExitCode::BadInvocation, QStringLiteral("NoLogon"),
                       QStringLiteral("init --company, --currency and --default-chart need a user: give --user and "
                                      "--password, or set TAMRIK_USER and TAMRIK_PASSWORD"));
    if (args.has(QStringLiteral("start_date")) || args.has(QStringLiteral("periods")))
        setUpYear(ctx, args);
    if (company || currency)
        setCompany(ctx, company, currency);
    std::optional<int> seeded;
    if (defaultChart && defaultchart::chartIsEmpty(db))
        seeded = defaultchart::seed(ctx.masterData());

    const QString version = storedDataVersion(db);
    const QList<periods::Period> year = periods::list(db);
    Output out;
    JsonWriter &f = out.fields;
    f.set(QStringLiteral("folder"), opened.folder.path);
    f.set(QStringLiteral("opening"), openingName(opened.upgrade.reason));
    if (opened.upgrade.reason == UpgradeOutcome::Reason::OldVersion)
        f.set(QStringLiteral("version_before"), opened.upgrade.versionBefore);
    f.set(QStringLiteral("backup"), opened.upgrade.backupFile.isEmpty() ? QJsonValue() : QJsonValue(opened.upgrade.backupFile));
    f.set(QStringLiteral("version"), version.isEmpty() ? QJsonValue() : QJsonValue(version));
    f.set(QStringLiteral("periods"), ctx.session.periodCount);

    QStringList lines{QStringLiteral("Data folder: %1 (%2)").arg(opened.folder.path, openingName(opened.upgrade.reason))};
    if (!opened.upgrade.backupFile.isEmpty())
        lines << QStringLiteral("Copy of the books before the upgrade: %1").arg(opened.upgrade.backupFile);
    lines << QStringLiteral("Data version: %1")
                 .arg(version.isEmpty() ? QStringLiteral("none yet (the first company record brings it)") : version);
    if (!year.isEmpty()) {
        const QString start = year.first().startDate.toString(Qt::ISODate);
        const QString end = year.last().endDate.toString(Qt::ISODate);
        f.set(QStringLiteral("year"), JsonWriter().set(QStringLiteral("start"), start).set(QStringLiteral("end"), end));
        lines << QStringLiteral("Accounting year: %1 to %2, %3 periods").arg(start, end).arg(year.size());
    } else {
        lines << QStringLiteral("Accounting year: not set up (init --start-date D --periods N)");
    }
    if (company || currency) {
        f.set(QStringLiteral("company"), company ? QJsonValue(*company) : QJsonValue());
        f.set(QStringLiteral("currency"), currency ? QJsonValue(*currency) : QJsonValue());
        lines << QStringLiteral("Company: %1%2").arg(company.value_or(QString()), currency ? QStringLiteral(" (%1)").arg(*currency) : QString());
    }
    if (defaultChart) {
        f.set(QStringLiteral("default_chart"), seeded.value_or(0));
        lines << (seeded ? QStringLiteral("Default chart of accounts: %1 accounts and the control accounts").arg(*seeded)
                         : QStringLiteral("Default chart of accounts: not loaded, the chart has accounts already"));
    }

    QList<JsonWriter> tables;
    QStringList tableLines;
    for (const TableDef &t : db.catalogue().tables()) {
        if (t.inProgramFolder || !db.tableExists(t))
            continue;
        const int rows = rowCount(db, t);
        tables << JsonWriter().set(QStringLiteral("table"), t.fileName).set(QStringLiteral("rows"), rows);
        tableLines << QStringLiteral("  %1 %2").arg(t.fileName, -14).arg(rows, 8);
    }
    f.set(QStringLiteral("tables"), tables);
    lines << QStringLiteral("Tables: %1 (rows)").arg(tables.size()) << tableLines;
    out.text = lines.join(u'\n');
    return out;
}

void addInitCommand(CommandTable &table)
{
    table.add({QStringLiteral("init"),
               QStringLiteral("Create the data folder, or bring an older one up to date (a copy of the books is\n"
                              "kept in its backup folder first), optionally set up the accounting year, and show\n"
                              "the data version and every table with its row count."),
               {{QStringLiteral("start_date"), Param::Kind::Value, QStringLiteral("YYYY-MM-DD"), false,
                 QStringLiteral("first day of the accounting year; default the company's, else 1 January")},
                {QStringLiteral("periods"), Param::Kind::Value, QStringLiteral("N"), false,
                 QStringLiteral("number of monthly periods, 1 to 99; default 12")},
                {QStringLiteral("company"), Param::Kind::Value, QStringLiteral("NAME"), false,
                 QStringLiteral("the company's name")},
                {QStringLiteral("currency"), Param::Kind::Value, QStringLiteral("CODE"), false,
                 QStringLiteral("the home currency, added to the currencies at rate 1 when new")},
                {QStringLiteral("default_chart"), Param::Kind::Flag, {}, false,
                 QStringLiteral("fill an empty chart from the default chart, with the default control accounts")}},
               false,
               QStringLiteral("--company, --currency and --default-chart need a user (the rights of 29000, 24000\n"
                              "and 28200 apply)."),
               init});
}

const CommandGroup registered(addInitCommand);

} // namespace
