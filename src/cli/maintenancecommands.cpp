// The commands that keep the books safe or start them afresh: backup and restore, verify and
// rebuild, emptying the transactions and clearing all data, each behind the read right of its
// window's function and only while no other workstation has the books open.
#include "cli/command.h"
#include "cli/context.h"
#include "cli/refusal.h"
#include "ledger/auditor.h"
#include "maintenance/backuprestore.h"
#include "maintenance/emptybooks.h"
#include "maintenance/tablecheck.h"
#include "store/database.h"

#include <QJsonArray>

namespace {

constexpr int BackupFunction = 90000;
constexpr int RestoreFunction = 91000;
constexpr int CheckAndCorrectFunction = 94000;
constexpr int EmptyTransactionsFunction = 95000;
constexpr int ClearAllFunction = 96000;

// An archive that did not go through fails with its message: Cancel, Abort, foreign books and a
// volume size below the floor as refused, everything else as a file error.
void requireArchived(CliContext &ctx, const ArchiveOutcome &outcome, ArchiveDirection direction)
{
    if (outcome.result == ArchiveResult::Done)
        return;
    if (outcome.result == ArchiveResult::Cancelled)
        throwDeclined();
    const Message m = archiveMessage(outcome.result, direction, outcome.detail);
    const QString key = m.key.isEmpty() ? QStringLiteral("Archive%1").arg(int(outcome.result)) : m.key;
    const bool refused = outcome.result == ArchiveResult::Aborted || outcome.result == ArchiveResult::ForeignBooks
                         || outcome.result == ArchiveResult::VolumeTooSmall;
    throw CliError(refused ? ExitCode::Refused : ExitCode::DataError, key, ctx.prompter.englishText(m));
}

Output backup(CliContext &ctx, const Args &args)
{
    const QString folder = args.required(QStringLiteral("to"));
    const std::optional<int> volumeSize = args.integer(QStringLiteral("volume_size"));
    if (volumeSize && *volumeSize <= 0)
        badUsage(QStringLiteral("--volume-size: a number of bytes above 0"));
    requireReadRight(ctx, BackupFunction);
    const ExclusiveUse exclusive = requireExclusive(ctx);
    const ArchiveOutcome outcome = backUpBooks(ctx.books(), folder, volumeSize.value_or(0), ctx.prompter);
    requireArchived(ctx, outcome, ArchiveDirection::Backup);

    Output out;
    out.fields.set(QStringLiteral("folder"), folder)
        .set(QStringLiteral("volumes"), outcome.volumes)
        .set(QStringLiteral("archive_bytes"), QJsonValue(outcome.archiveBytes));
    out.text = QStringLiteral("Backed up to %1 (%2 bytes, %3 volume(s)).").arg(folder).arg(outcome.archiveBytes).arg(outcome.volumes);
    return out;
}

Output restore(CliContext &ctx, const Args &args)
{
    const QString folder = args.required(QStringLiteral("from"));
    requireReadRight(ctx, RestoreFunction);
    const ExclusiveUse exclusive = requireExclusive(ctx);
    const ArchiveOutcome outcome = restoreBooks(ctx.books(), ctx.session, folder, ctx.prompter);
    requireArchived(ctx, outcome, ArchiveDirection::Restore);

    Output out;
    out.fields.set(QStringLiteral("folder"), folder)
        .set(QStringLiteral("volumes"), outcome.volumes)
        .set(QStringLiteral("safety_copy"), outcome.safetyCopy)
        .set(QStringLiteral("upgraded_from"), outcome.upgrade.reason == UpgradeOutcome::Reason::OldVersion
                                                  ? outcome.upgrade.versionBefore : QString());
    out.text = QStringLiteral("Restored from %1. The books as they were are kept in %2.").arg(folder, outcome.safetyCopy);
    if (outcome.upgrade.reason == UpgradeOutcome::Reason::OldVersion)
        out.text = *out.text + QStringLiteral("\nThe restored books were upgraded from data version \"%1\".").arg(outcome.upgrade.versionBefore);
    return out;
}

Output emptied(const EmptyOutcome &outcome, const QString &what)
{
    if (outcome.result == EmptyOutcome::Result::Declined)
        throwDeclined();
    Output out;
    out.fields.set(QStringLiteral("safety_copy"), outcome.safetyCopy);
    out.text = QStringLiteral("%1 The books as they were are kept in %2.\n"
                              "Set the accounting year next (period commands, or the \"Accounting Period\" window).")
                   .arg(what, outcome.safetyCopy);
    return out;
}

Output emptyTransactions(CliContext &ctx, const Args &)
{
    requireReadRight(ctx, EmptyTransactionsFunction);
    const ExclusiveUse exclusive = requireExclusive(ctx);
    return emptied(emptyAllTransactions(ctx.books(), ctx.session, ctx.prompter),
                   QStringLiteral("Every transaction was removed and every balance is back at its opening."));
}

Output clearAll(CliContext &ctx, const Args &)
{
    requireReadRight(ctx, ClearAllFunction);
    const ExclusiveUse exclusive = requireExclusive(ctx);
    return emptied(clearAllData(ctx.books(), ctx.prompter), QStringLiteral("All data but the users and their rights was removed."));
}

// The log of a verify or rebuild in the language of the run.
class CollectedLog : public tablecheck::Observer {
public:
    explicit CollectedLog(CliContext &ctx) : m_ctx(ctx) {}
    QStringList lines;
    void log(const Message &line) override
    {
        QString text = line.key.isEmpty() ? line.text : m_ctx.prompter.text(line.key);
        for (const QString &arg : line.args)
            text = text.arg(arg);
        lines << text;
    }
    void table(const QString &, qint64, int, int, int, int) override {}
    void phase(tablecheck::Phase, int, int) override {}

private:
    CliContext &m_ctx;
};

// Runs a verify or rebuild with its log, saved to the file of --log also when the run fails. The
// log ends with the summary line; books left with problems fail with it (exit 3) after the result.
template <typename Run>
Output checked(CliContext &ctx, const Args &args, Run run)
{
    requireReadRight(ctx, CheckAndCorrectFunction);
    const ExclusiveUse exclusive = requireExclusive(ctx);
    const QString logFile = args.string(QStringLiteral("log"));
    CollectedLog log(ctx);
    Output out;
    try {
        out = run(log);
    } catch (...) {
        if (!logFile.isEmpty())
            auditor::saveLog(log.lines, logFile);
        throw;
    }
    if (!logFile.isEmpty())
        auditor::saveLog(log.lines, logFile);
    out.fields.set(QStringLiteral("log"), QJsonArray::fromStringList(log.lines));
    out.text = log.lines.join(u'\n') + (out.text ? u'\n' + *out.text : QString());
    return out;
}

void failWhenDamaged(CliContext &ctx, Output &out, bool damaged, const Message &summary)
{
    if (damaged)
        out.failure = CliError(ExitCode::DataError, summary.key, ctx.prompter.englishText(summary));
}

Output verify(CliContext &ctx, const Args &args)
{
    return checked(ctx, args, [&](CollectedLog &log) {
        const tablecheck::VerifyResult r = tablecheck::verifyAll(ctx.books(), log);
        Output out;
        out.fields.set(QStringLiteral("tables"), r.tables).set(QStringLiteral("damaged"), QJsonArray::fromStringList(r.damaged));
        failWhenDamaged(ctx, out, !r.damaged.isEmpty(), tablecheck::summaryLine(r));
        return out;
    });
}

Output rebuild(CliContext &ctx, const Args &args)
{
    return checked(ctx, args, [&](CollectedLog &log) {
        const tablecheck::RebuildResult r = tablecheck::rebuildAll(ctx.books(), log);
        if (r.tables == 0)
            throw CliError(ExitCode::Refused, QStringLiteral("NoTables"), log.lines.value(0));
        Output out;
        out.fields.set(QStringLiteral("tables"), r.tables)
            .set(QStringLiteral("damaged"), QJsonArray::fromStringList(r.damaged))
            .set(QStringLiteral("rebuilt"), QJsonArray::fromStringList(r.rebuilt))
            .set(QStringLiteral("not_rebuilt"), QJsonArray::fromStringList(r.notRebuilt()))
            .set(QStringLiteral("rows_lost"), QJsonValue(r.rowsLost))
            .set(QStringLiteral("whole_file"), r.wholeFile)
            .set(QStringLiteral("safety_copy"), r.safetyCopy);
        out.text = QStringLiteral("The books as they were are kept in %1.").arg(r.safetyCopy);
        failWhenDamaged(ctx, out, !r.notRebuilt().isEmpty(), tablecheck::summaryLine(r));
        return out;
    });
}

void addMaintenanceCommands(CommandTable &table)
{
    const QString exclusiveNote = QStringLiteral("Refused with MoreUser while another workstation has the books open.");
    table.add({QStringLiteral("backup"),
               QStringLiteral("Back the books up into the password-protected archive NUVAR2DATA.ZIP in a folder: whole, or\n"
                              "in volumes of a given size, one folder per disk (Disk1, Disk2, ...)."),
               {{QStringLiteral("to"), Param::Kind::Value, QStringLiteral("DIR"), true, QStringLiteral("the folder to write to")},
                {QStringLiteral("volume_size"), Param::Kind::Value, QStringLiteral("BYTES"), false,
                 QStringLiteral("split the archive into volumes of this many bytes, at least 65536 (else VolumeTooSmall)")}},
               true, exclusiveNote, backup});
    table.add({QStringLiteral("restore"),
               QStringLiteral("Replace the books by those of a backup archive, after checking it whole (password, every\n"
                              "volume, the books' integrity, their tables and fields against the table definitions:\n"
                              "else ForeignBooks, exit 1); a copy of the books as they were is kept under backup/."),
               {{QStringLiteral("from"), Param::Kind::Value, QStringLiteral("DIR"), true,
                 QStringLiteral("the folder holding NUVAR2DATA.ZIP or its Disk1, Disk2, ... folders")}},
               true, exclusiveNote, restore});
    const Param logParam{QStringLiteral("log"), Param::Kind::Value, QStringLiteral("FILE"), false,
                         QStringLiteral("also save the log to this text file")};
    table.add({QStringLiteral("verify"),
               QStringLiteral("Verify every table: its fields and indexes against the table definitions, and every page,\n"
                              "row and index entry (SQLite's integrity check). Changes nothing. Ends with a summary line;\n"
                              "exits 3 (TablesWithProblems) when a table has problems."),
               {logParam}, true, exclusiveNote, verify});
    table.add({QStringLiteral("rebuild"),
               QStringLiteral("Verify every table and rebuild those with problems, keeping every row that can be read;\n"
                              "the log names what was lost. A copy of the books is kept first. Ends with a summary line;\n"
                              "exits 3 (TablesNotRebuilt) when a table with problems could not be rebuilt."),
               {logParam}, true, exclusiveNote, rebuild});
    table.add({QStringLiteral("empty-transactions"),
               QStringLiteral("Remove every transaction and bring every balance back to its opening, keeping the chart,\n"
                              "the customers, the vendors and their opening invoices; a copy of the books is kept first."),
               {}, true, exclusiveNote, emptyTransactions});
    table.add({QStringLiteral("clear-all"),
               QStringLiteral("Remove all data but the users and their rights; a copy of the books is kept first."),
               {}, true, exclusiveNote, clearAll});
}

const CommandGroup registered(addMaintenanceCommands);

} // namespace
