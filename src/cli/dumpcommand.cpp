// dump TABLE [--where FIELD=VALUE]: the rows of any table of the catalogue in key order, for
// inspection and scripts, behind the read gate of the windows and reports that show the table.
// Conditions are bound as parameters, field names checked against the catalogue; without
// --json, one row per line.
#include "cli/command.h"
#include "cli/context.h"
#include "cli/jsonfields.h"
#include "cli/refusal.h"
#include "shell/tablerights.h"
#include "store/database.h"
#include "store/fieldvalue.h"

namespace {

Output dump(CliContext &ctx, const Args &args)
{
    Database &db = ctx.books();
    const QString name = args.required(QStringLiteral("table"));
    const TableDef *table = db.catalogue().find(name);
    if (!table)
        throw CliError(ExitCode::BadInvocation, QStringLiteral("UnknownTable"),
                       QStringLiteral("There is no table \"%1\" in the books").arg(name));
    if (!tableReadGate(db, ctx.session, ctx.prompter, table->fileName))
        throwRefusal(ctx);

    QStringList where;
    QVariantList params;
    const QJsonObject conditions = args.object(QStringLiteral("where"));
    for (auto it = conditions.begin(); it != conditions.end(); ++it) {
        const int i = table->fieldIndex(it.key());
        if (i < 0)
            throw CliError(ExitCode::BadInvocation, QStringLiteral("UnknownField"),
                           QStringLiteral("%1 has no field \"%2\"").arg(table->fileName, it.key()));
        const FieldDef &f = table->fields[i];
        const QVariant stored = fieldvalue::toStored(f, fieldFromJson(f, it.value()));
        if (stored.isNull()) {
            where << Database::quote(f.name) + QStringLiteral(" IS NULL");
        } else {
            where << Database::quote(f.name) + QStringLiteral(" = ?");
            params << stored;
        }
    }
    QStringList columns, order;
    for (const FieldDef &f : table->fields)
        columns << Database::quote(f.name);
    for (const QString &k : table->key)
        order << db.dialect().orderTerm(Database::quote(k), true);
    order << Database::quote(QString::fromLatin1(Database::RowId));

    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(u','), Database::quote(table->sqlName));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + order.join(u',');

    QList<JsonWriter> rows;
    QStringList lines;
    SqlResult r = db.exec(sql, params);
    QVector<QVariant> values(table->fields.size());
    while (r.next()) {
        for (int i = 0; i < table->fields.size(); ++i)
            values[i] = fieldvalue::fromStored(table->fields[i], r.value(i));
        rows << rowToJson(*table, values);
        lines << rows.last().text();
    }
    Output out;
    out.fields.set(QStringLiteral("table"), table->fileName).set(QStringLiteral("count"), int(rows.size()));
    out.fields.set(QStringLiteral("rows"), rows);
    out.text = lines.join(u'\n');
    return out;
}

void addDumpCommand(CommandTable &table)
{
    table.add({QStringLiteral("dump"),
               QStringLiteral("The rows of a table of the books as JSON, in key order: money as decimal text with\n"
                              "4 decimals, dates ISO, empty fields null. Without --json, one row per line.\n"
                              "Needs the Read right of a window or report that shows the table (NoRight otherwise);\n"
                              "the users' and rights tables need user control (28100)."),
               {{QStringLiteral("table"), Param::Kind::Positional, QStringLiteral("TABLE"), true,
                 QStringLiteral("a table of the catalogue: ACBal, acchart.db, NUser, ... (any letter case)")},
                {QStringLiteral("where"), Param::Kind::Pairs, QStringLiteral("FIELD=VALUE"), false,
                 QStringLiteral("only rows whose field holds the value; repeat for more; an empty value matches empty fields")}},
               true,
               {},
               dump});
}

const CommandGroup registered(addDumpCommand);

} // namespace
