#include "maintenance/integrity.h"

#include "store/database.h"

QStringList integrityProblems(Database &db, const QString &schema, bool quick)
{
    SqlResult r = db.exec(QStringLiteral("PRAGMA %1.%2").arg(Database::quote(schema),
                                                             quick ? QStringLiteral("quick_check") : QStringLiteral("integrity_check")));
    QStringList problems;
    while (r.next())
        problems << r.value(0).toString();
    if (problems == QStringList{QStringLiteral("ok")})
        problems.clear();
    return problems;
}
