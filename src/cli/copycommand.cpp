// copy: the books into another database, a PostgreSQL server or a data folder, compared table by
// table before they are committed there; behind the backup window's right and only while no
// other workstation has the books open.
#include "cli/command.h"
#include "cli/context.h"
#include "cli/refusal.h"
#include "maintenance/copybooks.h"

namespace {

constexpr int BackupFunction = 90000;

Output copy(CliContext &ctx, const Args &args)
{
    const QString to = args.required(QStringLiteral("to"));
    requireReadRight(ctx, BackupFunction);
    const ExclusiveUse exclusive = requireExclusive(ctx);
    const BooksCopyOutcome outcome = copyBooksTo(ctx.books(), to, args.flag(QStringLiteral("replace")));
    switch (outcome.result) {
    case BooksCopyOutcome::Result::SameBooks:
        throw CliError(ExitCode::Refused, QStringLiteral("SameBooks"),
                       QStringLiteral("%1 holds these very books; name another folder or database").arg(to));
    case BooksCopyOutcome::Result::TargetHoldsBooks:
        throw CliError(ExitCode::Refused, QStringLiteral("TargetHoldsBooks"),
                       QStringLiteral("%1 already holds books; give --replace to replace them with these").arg(outcome.target));
    case BooksCopyOutcome::Result::TargetInUse:
        throw CliError(ExitCode::Refused, QStringLiteral("MoreUser"),
                       QStringLiteral("Another workstation has the books of %1 open; try again when it has finished").arg(outcome.target));
    case BooksCopyOutcome::Result::Done:
        break;
    }

    Output out;
    QList<JsonWriter> tables;
    QStringList lines;
    for (const CopiedTable &t : outcome.copy.tables) {
        tables << JsonWriter().set(QStringLiteral("table"), t.fileName).set(QStringLiteral("rows"), QJsonValue(t.rows));
        if (t.rows > 0)
            lines << QStringLiteral("  %1: %2 rows").arg(t.fileName).arg(t.rows);
    }
    out.fields.set(QStringLiteral("to"), outcome.target)
        .set(QStringLiteral("rows"), QJsonValue(outcome.copy.rows))
        .set(QStringLiteral("tables"), tables)
        .set(QStringLiteral("equal"), true);
    out.text = QStringLiteral("Copied %1 rows in %2 tables to %3:\n%4\nEvery table was compared with the books and found equal.")
                   .arg(outcome.copy.rows)
                   .arg(outcome.copy.tables.size())
                   .arg(outcome.target, lines.join(u'\n'));
    return out;
}

void addCopyCommand(CommandTable &table)
{
    table.add({QStringLiteral("copy"),
               QStringLiteral("Copy the books into another database: a PostgreSQL server (postgresql://user@host/db?schema=\n"
                              "company) or a data folder, every table with every row, compared with the books before the\n"
                              "copy is committed. A target that already holds books is refused unless --replace is given."),
               {{QStringLiteral("to"), Param::Kind::Value, QStringLiteral("URL|DIR"), true,
                 QStringLiteral("the postgresql:// address or the folder to copy the books to")},
                {QStringLiteral("replace"), Param::Kind::Flag, {}, false,
                 QStringLiteral("replace the books the target holds")}},
               true, QStringLiteral("Refused with MoreUser while another workstation has the books or the target open."),
               copy});
}

const CommandGroup registered(addCopyCommand);

} // namespace
