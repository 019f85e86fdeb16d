// JSON objects written in the order their fields are set, so that results read as documented
// ("ok" and "op" first, "messages" last) and table rows keep the order of the table's fields.
#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

class JsonWriter {
public:
    JsonWriter &set(const QString &key, const QJsonValue &value);
    JsonWriter &set(const QString &key, const JsonWriter &object);
    JsonWriter &set(const QString &key, const QList<JsonWriter> &objects);
    // Adds the fields of another object after these.
    JsonWriter &append(const JsonWriter &other);
    // Adds fields already written as JSON text ("key":value,...) after these.
    JsonWriter &appendJson(const QString &members);

    [[nodiscard]] bool isEmpty() const { return m_body.isEmpty(); }
    // The object as compact JSON text on one line.
    [[nodiscard]] QString text() const;

private:
    JsonWriter &setJson(const QString &key, const QString &json);
    QString m_body; // "key":value pairs joined by commas
};
