// The commands that keep the books safe or start them afresh: backup and restore, emptying the
// transactions and clearing all data, each behind the read right of its window's function and
// only while no other workstation has the books open.
#include "cli/command.h"
#include "cli/context.h"
#include "cli/refusal.h"
#include "maintenance/backuprestore.h"
#include "maintenance/emptybooks.h"
#include "store/database.h"

namespace {

constexpr int BackupFunction = 90000;
constexpr int RestoreFunction = 91000;
constexpr int EmptyTransactionsFunction = 95000;
constexpr int ClearAllFunction = 96000;

// An archive that did not go through fails with its message: Cancel and Abort as refused,
// everything else as a file error.
void requireArchived(CliContext &ctx, const ArchiveOutcome &outcome, ArchiveDirection direction)
{
    if (outcome.result == ArchiveResult::Done)
        return;
    if (outcome.result == ArchiveResult::Cancelled)
        throwDeclined();
    const Message m = archiveMessage(outcome.result, direction, outcome.detail);
    const QString key = m.key.isEmpty() ? QStringLiteral("Archive%1").arg(int(outcome.result)) : m.key;
    throw CliError(outcome.result == ArchiveResult::Aborted ? ExitCode::Refused : ExitCode::DataError, key,
                   ctx.prompter.englishText(m));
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

void addMaintenanceCommands(CommandTable &table)
{
    const QString exclusiveNote = QStringLiteral("Refused with MoreUser while another workstation has the books open.");
    table.add({QStringLiteral("backup"),
               QStringLiteral("Back the books up into the password-protected archive NUVAR2DATA.ZIP in a folder: whole, or\n"
                              "in volumes of a given size, one folder per disk (Disk1, Disk2, ...)."),
               {{QStringLiteral("to"), Param::Kind::Value, QStringLiteral("DIR"), true, QStringLiteral("the folder to write to")},
                {QStringLiteral("volume_size"), Param::Kind::Value, QStringLiteral("BYTES"), false,
                 QStringLiteral("split the archive into volumes of this many bytes")}},
               true, exclusiveNote, backup});
    table.add({QStringLiteral("restore"),
               QStringLiteral("Replace the books by those of a backup archive, after checking it whole (password, every\n"
                              "volume, the books' integrity); a copy of the books as they were is kept under backup/."),
               {{QStringLiteral("from"), Param::Kind::Value, QStringLiteral("DIR"), true,
                 QStringLiteral("the folder holding NUVAR2DATA.ZIP or its Disk1, Disk2, ... folders")}},
               true, exclusiveNote, restore});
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
