#include "cli/jsonwriter.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// A string as a JSON string, escaped as QJsonDocument escapes it: every result line's keys and
// texts are written this way, at a fraction of a document's cost. Empty when the text holds a
// surrogate, whose checking stays with QJsonDocument.
QString quoted(const QString &s)
{
    QString out;
    out.reserve(s.size() + 2);
    out += u'"';
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (QChar::isSurrogate(u))
            return {};
        switch (u) {
        case u'"': out += QLatin1String("\\\""); break;
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\b': out += QLatin1String("\\b"); break;
        case u'\f': out += QLatin1String("\\f"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        default:
            if (u < 0x20) {
                const char hex[] = "0123456789abcdef";
                out += QLatin1String("\\u00");
                out += QLatin1Char(hex[u >> 4]);
                out += QLatin1Char(hex[u & 0xf]);
            } else {
                out += c;
            }
        }
    }
    out += u'"';
    return out;
}

} // namespace

QString JsonWriter::text(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::String:
        if (QString s = quoted(value.toString()); !s.isEmpty())
            return s;
        break;
    default:
        break;
    }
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
