/*
 * Finds master-file codes with direct SQL on the series' table and code field, reading the store
 * rather than any open dataset.
 */
#include "books/masterfilecodes.h"

#include "base/codeincrement.h"
#include "store/database.h"

QString proposeCode(Database &db, const CodeSeries &series)
{
    const TableDef &t = db.table(QString::fromLatin1(series.table));
    const QString field = t.field(QString::fromLatin1(series.field)).quoted;
    // Descending order of the code field yields the highest code; an empty table yields no row and
    // so the series' first code.
    SqlResult q = db.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1 DESC LIMIT 1").arg(field, t.quotedName));
    return q.next() ? incrementCode(q.value(0).toString(), series.maxLength) : QString::fromLatin1(series.first);
}

bool codeIsTaken(Database &db, const CodeSeries &series, const QString &code)
{
    const TableDef &t = db.table(QString::fromLatin1(series.table));
    return db.exec(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                       .arg(t.quotedName, t.field(QString::fromLatin1(series.field)).quoted),
                   {code})
        .next();
}

QString firstFreeCode(Database &db, const CodeSeries &series, const QString &candidate)
{
    QString code = candidate;
    while (codeIsTaken(db, series, code)) {
        const QString next = incrementCode(code, series.maxLength);
        // An unchanged increment means the code has no successor, so the loop stops instead of
        // spinning on a taken code.
        if (next == code)
            return code;
        code = next;
    }
    return code;
}
