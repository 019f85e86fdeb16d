#include "cli/jsonwriter.h"

#include <QJsonArray>
#include <QJsonDocument>

QString JsonWriter::text(const QJsonValue &value)
{
    // A document holds only arrays and objects: write the value as a one-element array.
    const QByteArray inArray = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(inArray.mid(1, inArray.size() - 2));
}

JsonWriter &JsonWriter::setText(const QString &key, const QString &json)
{
    if (!m_body.isEmpty())
        m_body += u',';
    m_body += text(QJsonValue(key)) + u':' + json;
    return *this;
}

JsonWriter &JsonWriter::set(const QString &key, const QJsonValue &value)
{
    return setText(key, text(value));
}

JsonWriter &JsonWriter::set(const QString &key, const JsonWriter &object)
{
    return setText(key, object.text());
}

JsonWriter &JsonWriter::set(const QString &key, const QList<JsonWriter> &objects)
{
    QStringList items;
    items.reserve(objects.size());
    for (const JsonWriter &o : objects)
        items << o.text();
    return setText(key, u'[' + items.join(u',') + u']');
}

JsonWriter &JsonWriter::append(const JsonWriter &other)
{
    if (!other.m_body.isEmpty())
        m_body += (m_body.isEmpty() ? QString() : QStringLiteral(",")) + other.m_body;
    return *this;
}

QString JsonWriter::text() const
{
    return u'{' + m_body + u'}';
}
