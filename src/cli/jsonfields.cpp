#include "cli/jsonfields.h"

#include "store/fieldvalue.h"

#include <QDateTime>
#include <QLocale>
#include <QTime>

QJsonValue fieldToJson(const FieldDef &field, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QJsonValue::Null;
    switch (field.type) {
    case FieldType::Money:
        return value.value<Money>().toString();
    case FieldType::Date:
        return value.toDate().toString(Qt::ISODate);
    case FieldType::Time:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldType::DateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    case FieldType::Logical:
        return value.toBool();
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::AutoInc:
        return value.toLongLong();
    case FieldType::Float:
        return value.toDouble();
    case FieldType::Blob:
        return QString::fromLatin1(value.toByteArray().toBase64());
    case FieldType::String:
    case FieldType::Memo:
        break;
    }
    return value.toString();
}

QVariant fieldFromJson(const FieldDef &field, const QJsonValue &value)
{
    if (value.isNull() || value.isUndefined())
        return QVariant();
    if (value.isDouble() && field.type == FieldType::Money) // its shortest text, so extra decimals show
        return fieldvalue::coerce(field, QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest));
    if (value.isString() && field.type == FieldType::Blob)
        return QByteArray::fromBase64(value.toString().toLatin1());
    if (value.isArray() || value.isObject())
        throw std::invalid_argument(QStringLiteral("Field %1 takes a single value").arg(field.name).toStdString());
    return fieldvalue::coerce(field, value.toVariant());
}

QString textFromJson(const QJsonValue &value)
{
    if (value.isArray() || value.isObject())
        throw std::invalid_argument("a text is expected, not a list or an object");
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return value.toVariant().toString();
}

JsonWriter rowToJson(const TableDef &table, const QVector<QVariant> &values)
{
    JsonWriter row;
    for (int i = 0; i < table.fields.size(); ++i)
        row.set(table.fields[i].name, fieldToJson(table.fields[i], values.value(i)));
    return row;
}
