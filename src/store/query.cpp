/*
 * Query holds SQL text and named parameters; open runs it and copies every result row into memory,
 * after which first, next and the value accessors only move over and read that copy. exec runs the
 * text as a statement and keeps no rows. Column lookup ignores case.
 */
#include "store/query.h"

#include "store/database.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

Query::Query(Database &db, QString sql) : m_db(db), m_sql(std::move(sql)) {}

void Query::setSql(const QString &sql)
{
    // New text drops the rows read and the parameters of the old text.
    close();
    m_sql = sql;
    m_params.clear();
}

void Query::setParam(const QString &name, const QVariant &value)
{
    QVariant v = value;
    // Parameters take the stored forms: money its integer units, dates ISO text, logicals 1 or 0;
    // anything else passes as given.
    if (value.metaType() == QMetaType::fromType<Money>())
        v = qlonglong(value.value<Money>().units());
    else if (value.metaType().id() == QMetaType::QDate)
        v = value.toDate().toString(Qt::ISODate);
    else if (value.metaType().id() == QMetaType::Bool)
        v = value.toBool() ? 1 : 0;
    // The leading colon is optional: ":AccountCode" and "AccountCode" set the same parameter.
    m_params.insert(name.startsWith(u':') ? name.mid(1) : name, v);
}

void Query::open()
{
    close();
    SqlResult q = m_db.exec(m_sql, m_params);
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        m_columns << rec.fieldName(i);
        // Lower-cased keys make value() case-insensitive; a repeated column name keeps the index
        // of its last occurrence.
        m_columnIndex.insert(rec.fieldName(i).toLower(), i);
    }
    // All rows are read now, so the result need not stay open while they are navigated.
    while (q.next()) {
        QVariantList row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            row << q.value(i);
        m_rows << row;
    }
    m_pos = 0;
}

int Query::exec()
{
    close();
    return m_db.exec(m_sql, m_params).numRowsAffected();
}

void Query::close()
{
    m_columns.clear();
    m_columnIndex.clear();
    m_rows.clear();
    m_pos = 0;
}

bool Query::first()
{
    m_pos = 0;
    return !eof();
}

bool Query::next()
{
    // next never moves past the end, so the position stays at most recordCount.
    if (!eof())
        ++m_pos;
    return !eof();
}

QVariant Query::value(QStringView column) const
{
    const auto it = m_columnIndex.find(column.toString().toLower());
    // An unknown column throws even when the result has no rows, since the column names are known
    // from the record.
    if (it == m_columnIndex.end())
        throw std::invalid_argument(QStringLiteral("the query has no column %1").arg(column).toStdString());
    return eof() ? QVariant() : m_rows[m_pos][*it];
}

Money Query::money(QStringView column) const
{
    const QVariant v = value(column);
    // A null column gives a default Money; otherwise the stored integer units.
    return v.isNull() ? Money() : Money::fromUnits(v.toLongLong());
}

QDate Query::date(QStringView column) const
{
    // Only the first ten characters are read, so text with a time after the date still yields the
    // date.
    return QDate::fromString(value(column).toString().left(10), Qt::ISODate);
}
