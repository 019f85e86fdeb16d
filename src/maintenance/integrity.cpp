#include "maintenance/integrity.h"

#include "store/database.h"

QStringList integrityProblems(Database &db, const QString &schema, const QString &table)
{
    SqlResult r = db.exec(table.isEmpty() ? QStringLiteral("PRAGMA %1.integrity_check").arg(Database::quote(schema))
                                          : QStringLiteral("PRAGMA %1.integrity_check(%2)").arg(Database::quote(schema), Database::quote(table)));
    QStringList problems;
    while (r.next())
        problems << r.value(0).toString().split(u'\n', Qt::SkipEmptyParts);
    problems.removeAll(QStringLiteral("ok"));
    return problems;
}
