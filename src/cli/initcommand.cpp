// init: create or upgrade a data folder, optionally set up the accounting year, and show what
// the folder now holds: its data version and every table with its row count.
#include "cli/command.h"
#include "cli/context.h"
#include "ledger/accountingyear.h"
#include "ledger/periods.h"
#include "shell/upgrade.h"
#include "store/database.h"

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
    ctx.session.periodCount = accountingyear::setUp(db, start, count);
    // A company record this program has just made is of the current data version; without the
    // stamp the next opening would take the books for old ones and rebuild them.
    if (storedDataVersion(db).isEmpty())
        stampDataVersion(db, ctx.session);
}

Output init(CliContext &ctx, const Args &args)
{
    const OpenedBooks &opened = ctx.opened();
    Database &db = *opened.db;
    if (args.has(QStringLiteral("start_date")) || args.has(QStringLiteral("periods")))
        setUpYear(ctx, args);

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
                 QStringLiteral("number of monthly periods, 1 to 99; default 12")}},
               false,
               QStringLiteral("--company NAME, --currency CODE and --default-chart come with the company,\n"
                              "currency and chart commands (later issues)."),
               init});
}

const CommandGroup registered(addInitCommand);

} // namespace
