/*
 * Answers from the chart of accounts whether a code is missing, a plain account or a bank account,
 * and turns the two checks into a warning through the prompter and a false result.
 */
#include "books/chartaccounts.h"

#include "store/database.h"
#include "store/prompter.h"

// Asked for every line twice (its entry and its posting), and kept until the chart changes.
ChartAccount chartAccount(Database &db, const QString &code)
{
    const TableDef &chart = db.table(u"acchart.db");
    const auto sql = [&chart] {
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(chart.field(u"Bank").quoted, chart.quotedName, chart.field(u"AccountCode").quoted);
    };
    return db.keptRead<ChartAccount>(
        chart, "bank flag", 0, sql,
        [](SqlResult &q) {
            // No row for the code means it is not in the chart; when more than one row matches,
            // only the first one read decides.
            if (!q.next())
                return ChartAccount::Missing;
            // Any non-zero Bank value makes a bank account; 0, or a null value (which toLongLong
            // turns into 0), makes a plain one.
            return q.value(0).toLongLong() != 0 ? ChartAccount::Bank : ChartAccount::Plain;
        },
        {code});
}

bool requireChartAccount(Database &db, Prompter &prompter, const QString &code)
{
    if (chartAccount(db, code) != ChartAccount::Missing)
        return true;
    prompter.show(Message::byKey(u"NoAccountCode", Message::Kind::Warning).with(code));
    return false;
}

bool requireBankAccount(Database &db, Prompter &prompter, const QString &code)
{
    if (chartAccount(db, code) == ChartAccount::Bank)
        return true;
    prompter.show(Message::byKey(u"NotBankAccount", Message::Kind::Warning).with(code));
    return false;
}
