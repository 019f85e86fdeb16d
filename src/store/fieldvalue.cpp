#include "store/fieldvalue.h"

#include "store/refusedvalue.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <stdexcept>

namespace fieldvalue {

namespace {

bool isMoneyType(const FieldDef &f) { return f.type == FieldType::Money; }
bool isIntegerType(const FieldDef &f)
{
    return f.type == FieldType::Integer || f.type == FieldType::SmallInt || f.type == FieldType::AutoInc;
}

[[noreturn]] void refuse(const FieldDef &f, const QVariant &v)
{
    throw std::invalid_argument(
        QStringLiteral("Field %1 cannot hold the value \"%2\"").arg(f.name, v.toString()).toStdString());
}

} // namespace

QVariant coerce(const FieldDef &f, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    const int t = v.metaType().id();
    switch (f.type) {
    case FieldType::Money:
        if (v.canConvert<Money>() && v.metaType() == QMetaType::fromType<Money>())
            return v;
        if (t == QMetaType::QString) {
            if (v.toString().trimmed().isEmpty())
                return QVariant();
            QString why;
            if (auto m = Money::parse(v.toString(), &why, Money::ExtraDecimals::Refuse))
                return QVariant::fromValue(*m);
            if (Money::parse(v.toString())) // readable, but more exact than money is kept
                throw RefusedValue(Message::byKey(u"TooManyDecimals").with(f.name).with(v.toString()));
            throw std::invalid_argument(why.toStdString());
        }
        refuse(f, v);
    case FieldType::Float: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            refuse(f, v);
        return d;
    }
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::AutoInc: {
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        if (!ok)
            refuse(f, v);
        return n;
    }
    case FieldType::Logical:
        if (t == QMetaType::QString) {
            const QString s = v.toString().trimmed().toLower();
            if (s == QLatin1String("true") || s == QLatin1String("t") || s == QLatin1String("1"))
                return true;
            if (s == QLatin1String("false") || s == QLatin1String("f") || s == QLatin1String("0"))
                return false;
            refuse(f, v);
        }
        return v.toBool();
    case FieldType::Date:
        if (t == QMetaType::QDate)
            return v;
        if (t == QMetaType::QDateTime)
            return v.toDateTime().date();
        if (t == QMetaType::QString) {
            const QDate d = QDate::fromString(v.toString(), Qt::ISODate);
            if (!d.isValid())
                refuse(f, v);
            return d;
        }
        refuse(f, v);
    case FieldType::Time:
        if (t == QMetaType::QTime)
            return v;
        if (t == QMetaType::QDateTime)
            return v.toDateTime().time();
        refuse(f, v);
    case FieldType::DateTime:
        if (t == QMetaType::QDateTime)
            return v;
        if (t == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        if (t == QMetaType::QString) {
            const QDateTime d = QDateTime::fromString(v.toString(), Qt::ISODate);
            if (!d.isValid())
                refuse(f, v);
            return d;
        }
        refuse(f, v);
    case FieldType::Blob:
        return v.toByteArray();
    case FieldType::String:
    case FieldType::Memo: {
        const QString text = v.toString();
        if (f.type == FieldType::String && f.size > 0 && text.size() > f.size)
            throw RefusedValue(Message::byKey(u"FieldTooLong").with(f.name).with(QString::number(f.size)));
        return text.isEmpty() ? QVariant() : QVariant(text); // a blank field is empty, as in the old tables
    }
    }
    return v;
}

QVariant toStored(const FieldDef &f, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (f.type) {
    case FieldType::Money:
        return qlonglong(v.value<Money>().units());
    case FieldType::Date:
        return v.toDate().toString(Qt::ISODate);
    case FieldType::Time:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldType::DateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    case FieldType::Logical:
        return v.toBool() ? 1 : 0;
    default:
        return v;
    }
}

QVariant fromStored(const FieldDef &f, const QVariant &v)
{
    if (v.isNull())
        return QVariant();
    switch (f.type) {
    case FieldType::Money:
        return QVariant::fromValue(Money::fromUnits(v.toLongLong()));
    case FieldType::Date:
        return QDate::fromString(v.toString().left(10), Qt::ISODate);
    case FieldType::Time:
        return QTime::fromString(v.toString(), QStringLiteral("HH:mm:ss"));
    case FieldType::DateTime:
        return QDateTime::fromString(v.toString(), Qt::ISODate);
    case FieldType::Logical:
        return v.toLongLong() != 0;
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::AutoInc:
        return v.toLongLong();
    case FieldType::Float:
        return v.toDouble();
    case FieldType::Blob:
        return v.toByteArray();
    default:
        return v.toString();
    }
}

int compare(const FieldDef &f, const QVariant &a, const QVariant &b)
{
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    if (isMoneyType(f))
        return sign(a.value<Money>().units(), b.value<Money>().units());
    if (isIntegerType(f))
        return sign(a.toLongLong(), b.toLongLong());
    switch (f.type) {
    case FieldType::Float:
        return sign(a.toDouble(), b.toDouble());
    case FieldType::Logical:
        return sign(int(a.toBool()), int(b.toBool()));
    case FieldType::Date:
        return sign(a.toDate(), b.toDate());
    case FieldType::Time:
        return sign(a.toTime(), b.toTime());
    case FieldType::DateTime:
        return sign(a.toDateTime(), b.toDateTime());
    case FieldType::Blob:
        return sign(a.toByteArray(), b.toByteArray());
    default: {
        const int c = a.toString().compare(b.toString());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    }
}

} // namespace fieldvalue
