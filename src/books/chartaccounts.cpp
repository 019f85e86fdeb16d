#include "books/chartaccounts.h"

#include "store/database.h"
#include "store/prompter.h"

ChartAccount chartAccount(Database &db, const QString &code)
{
    const TableDef &chart = db.table(u"acchart.db");
    const QString &sql = db.madeSql(chart, "bank flag", 0, [&chart] {
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(chart.field(u"Bank").quoted, chart.quotedName, chart.field(u"AccountCode").quoted);
    });
    SqlResult q = db.exec(sql, {code});
    if (!q.next())
        return ChartAccount::Missing;
    return q.value(0).toLongLong() != 0 ? ChartAccount::Bank : ChartAccount::Plain;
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
