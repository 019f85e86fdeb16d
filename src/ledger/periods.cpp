// The period table read and kept: lookups read the whole table (a year has at most 99 periods),
// kept until it changes; every change is a committed statement so that other workstations see it
// at once.
#include "ledger/periods.h"

#include "store/database.h"
#include "store/fieldvalue.h"
#include "store/prompter.h"
#include "store/session.h"

namespace periods {

namespace {

const TableDef &periodTable(Database &db)
{
    return db.table(u"period.db");
}

QString column(const TableDef &t, QStringView field)
{
    return Database::quote(t.field(field).name);
}

} // namespace

QList<Period> list(Database &db)
{
    const TableDef &t = periodTable(db);
    const auto sql = [&t] {
        return QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 ORDER BY %1")
            .arg(column(t, u"Period"), column(t, u"StartDate"), column(t, u"EndDate"), column(t, u"Active"),
                 Database::quote(t.sqlName));
    };
    return db.keptRead<QList<Period>>(t, "periods", 0, sql, [&t](SqlResult &q) {
        QList<Period> out;
        while (q.next()) {
            out.append({q.value(0).toString(), fieldvalue::fromStored(t.field(u"StartDate"), q.value(1)).toDate(),
                        fieldvalue::fromStored(t.field(u"EndDate"), q.value(2)).toDate(),
                        fieldvalue::fromStored(t.field(u"Active"), q.value(3)).toBool()});
        }
        return out;
    });
}

Lookup periodOfDate(Database &db, const Session &session, QDate date)
{
    Lookup out{{}, {}, date};
    const QList<Period> rows = list(db);
    // Without any period there is no year to move the date into.
    if (rows.isEmpty()) {
        out.errorKey = QStringLiteral("NotInPeriod");
        return out;
    }
    const Period *found = nullptr;
    for (const Period &p : rows) {
        if (p.startDate <= date && date <= p.endDate) {
            found = &p;
            break;
        }
    }
    // A date past the table is judged by the last period: a locked year end stays shut.
    const Period &standing = found ? *found : rows.last();
    if (!standing.active && !session.reposting) {
        out.errorKey = QStringLiteral("PeriodLocked");
        return out;
    }
    if (!found) {
        const QDate yearStart = rows.first().startDate;
        const QDate yearEnd = rows.last().endDate;
        if (session.today < yearStart)
            out.date = yearStart;
        else if (session.today > yearEnd)
            out.date = yearEnd;
        out.errorKey = QStringLiteral("NotInPeriod");
        return out;
    }
    out.period = found->period;
    return out;
}

bool isPeriodOpen(Database &db, const QString &period)
{
    const TableDef &t = periodTable(db);
    SqlResult q = db.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                              .arg(column(t, u"Active"), Database::quote(t.sqlName), column(t, u"Period")),
                          {period});
    return q.next() && fieldvalue::fromStored(t.field(u"Active"), q.value(0)).toBool();
}

int periodCount(Database &db)
{
    SqlResult q = db.exec(QStringLiteral("SELECT COUNT(*) FROM ") + Database::quote(periodTable(db).sqlName));
    const int rows = q.next() ? q.value(0).toInt() : 0;
    return rows > 0 ? rows : 12;
}

QStringList periodCodes(int count)
{
    QStringList codes;
    for (int n = 1; n <= count; ++n)
        codes << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    return codes;
}

bool setActive(Database &db, const QString &period, bool active)
{
    const TableDef &t = periodTable(db);
    SqlResult q = db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                              .arg(Database::quote(t.sqlName), column(t, u"Active"), column(t, u"Period")),
                          {fieldvalue::toStored(t.field(u"Active"), active), period});
    return q.numRowsAffected() > 0;
}

bool remove(Database &db, Prompter &prompter, const QString &period)
{
    if (!prompter.confirm(Message::plain(QStringLiteral("Delete record?"))))
        return false;
    const TableDef &t = periodTable(db);
    SqlResult q = db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(Database::quote(t.sqlName), column(t, u"Period")),
                          {period});
    return q.numRowsAffected() > 0;
}

} // namespace periods
