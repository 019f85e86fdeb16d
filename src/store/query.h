// A query: SQL text with named parameters (":AccountCode"), opened as read-only rows that are
// navigated like a dataset, or executed as a statement. Parameters are always bound, never
// pasted into the text. Money parameters bind as stored units, dates as ISO text.
#pragma once

#include "base/money.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class Database;

class Query {
public:
    explicit Query(Database &db, QString sql = {});

    void setSql(const QString &sql);
    [[nodiscard]] const QString &sql() const { return m_sql; }
    void setParam(const QString &name, const QVariant &value);

    void open();    // reads the rows; throws DbError
    int exec();     // runs a statement, answers the rows it touched; throws DbError
    void close();

    bool first();
    bool next();
    [[nodiscard]] bool eof() const { return m_pos >= m_rows.size(); }
    [[nodiscard]] int recordCount() const { return m_rows.size(); }
    [[nodiscard]] const QStringList &columns() const { return m_columns; }

    [[nodiscard]] QVariant value(QStringView column) const; // null past the end or when empty
    [[nodiscard]] QString string(QStringView column) const { return value(column).toString(); }
    [[nodiscard]] Money money(QStringView column) const;    // a money column or a sum of one
    [[nodiscard]] QDate date(QStringView column) const;
    [[nodiscard]] qint64 integer(QStringView column) const { return value(column).toLongLong(); }
    [[nodiscard]] double number(QStringView column) const { return value(column).toDouble(); }

private:
    Database &m_db;
    QString m_sql;
    QVariantMap m_params;
    QStringList m_columns;
    QHash<QString, int> m_columnIndex;
    QVector<QVariantList> m_rows;
    int m_pos = 0;
};
