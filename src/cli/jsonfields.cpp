#include "cli/jsonfields.h"

#include "base/dates.h"
#include "cli/command.h"
#include "store/database.h"
#include "store/fieldvalue.h"
#include "store/refusedvalue.h"

#include <QDateTime>
#include <QJsonArray>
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

Money moneyArg(Database &db, const QJsonValue &value, const QString &what)
{
    try {
        return fieldFromJson(db.table(QStringLiteral("glitem.db")).field(u"Dr"), value).value<Money>();
    } catch (const RefusedValue &) {
        throw; // a refusal with its own key, not a bad invocation
    } catch (const std::invalid_argument &e) {
        badUsage(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(e.what())));
    }
}

QDate dateArg(const QString &text, const QString &what)
{
    const QDate d = dateFromIso(text);
    if (!d.isValid())
        badUsage(QStringLiteral("%1 takes a date as YYYY-MM-DD, not \"%2\"").arg(what, text));
    return d;
}

QList<double> lineNumbers(const Args &args, const QString &name)
{
    QList<double> out;
    const QJsonValue v = args.fields().value(name);
    if (v.isArray()) {
        for (const QJsonValue &item : v.toArray())
            out << item.toDouble();
        return out;
    }
    for (const QString &word : args.list(name)) {
        bool ok = false;
        out << word.toDouble(&ok);
        if (!ok)
            badUsage(QStringLiteral("--%1 takes line numbers, not \"%2\"").arg(QString(name).replace(u'_', u'-'), word));
    }
    return out;
}

std::optional<QString> JsonLine::field(const char *name) const
{
    // Asked for every field of every line: one look-up, no key made for it.
    const auto it = fields.constFind(QLatin1StringView(name));
    if (it == fields.constEnd())
        return std::nullopt;
    try {
        return textFromJson(*it);
    } catch (const std::invalid_argument &e) {
        badUsage(QStringLiteral("%1: \"%2\": %3").arg(what, QLatin1StringView(name), QString::fromUtf8(e.what())));
    }
}

QList<JsonLine> voucherLines(const Args &args, const QStringList &known, bool editing, const QString &noun)
{
    QList<JsonLine> out;
    const QJsonArray lines = args.objects(QStringLiteral("lines"), QStringLiteral("line"));
    for (int i = 0; i < lines.size(); ++i) {
        JsonLine line{QStringLiteral("line %1").arg(i + 1), lines[i].toObject(), std::nullopt};
        for (auto it = line.fields.begin(); it != line.fields.end(); ++it)
            if (!known.contains(it.key()) && !(editing && it.key() == QLatin1String("item")))
                badUsage(QStringLiteral("%1: %2 has no field \"%3\"; it has %4")
                             .arg(line.what, noun, it.key(),
                                  ((editing ? QStringList{QStringLiteral("item")} : QStringList()) + known)
                                      .join(QStringLiteral(", "))));
        if (line.fields.contains(QStringLiteral("item"))) {
            bool ok = false;
            line.item = line.fields.value(QStringLiteral("item")).toVariant().toDouble(&ok);
            if (!ok)
                badUsage(QStringLiteral("%1: \"item\" must be a line number").arg(line.what));
        }
        out << line;
    }
    return out;
}
