#include "cli/jsonwriter.h"

#include "base/jsontext.h"

JsonWriter &JsonWriter::setJson(const QString &key, const QString &json)
{
    if (!m_body.isEmpty())
        m_body += u',';
    m_body += jsonText(key) + u':' + json;
    return *this;
}

JsonWriter &JsonWriter::set(const QString &key, const QJsonValue &value)
{
    return setJson(key, jsonText(value));
}

JsonWriter &JsonWriter::set(const QString &key, const JsonWriter &object)
{
    return setJson(key, object.text());
}

JsonWriter &JsonWriter::set(const QString &key, const QList<JsonWriter> &objects)
{
    QStringList items;
    items.reserve(objects.size());
    for (const JsonWriter &o : objects)
        items << o.text();
    return setJson(key, u'[' + items.join(u',') + u']');
}

JsonWriter &JsonWriter::append(const JsonWriter &other)
{
    return appendJson(other.m_body);
}

QString JsonWriter::text() const
{
    return u'{' + m_body + u'}';
}

JsonWriter &JsonWriter::appendJson(const QString &members)
{
    if (!members.isEmpty())
        m_body += (m_body.isEmpty() ? QString() : QStringLiteral(",")) + members;
    return *this;
}
