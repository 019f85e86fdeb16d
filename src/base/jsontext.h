// A JSON value as compact text, escaped exactly as QJsonDocument writes it, without building a
// document: result lines and report files are written a value at a time this way.
#pragma once

#include <QJsonValue>
#include <QString>

[[nodiscard]] QString jsonText(const QJsonValue &value);
