/*
 * Converts field values between the forms held in memory, the forms kept in the database, and
 * input that must be checked. coerce checks and normalises a value for a field's type, throwing
 * when it cannot. toStored and fromStored map between memory and storage: money as integer units,
 * logicals as 1 and 0, and dates and times as fixed-width text. compare orders two values of a
 * field with empty values lowest. Dates with years 1..9999 and valid times go through a
 * hand-written digit formatter rather than Qt's.
 */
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

// The stored spellings of dates and times, "yyyy-MM-dd", "HH:mm:ss" and the two joined by a "T":
// every row's stamp goes through here, and Qt's general formatting costs more than the rest of
// the row. Years outside 1..9999 and invalid values take Qt's way.
char16_t *putDigits(char16_t *out, int value, int width)
{
    // Writes exactly width digits right to left, zero-padded, so 7 at width 2 gives "07"; higher
    // digits are dropped. The caller must supply the room, and the return points just past the
    // last digit.
    for (int i = width - 1; i >= 0; --i, value /= 10)
        out[i] = char16_t(u'0' + value % 10);
    return out + width;
}

bool plainYear(QDate d) { return d.isValid() && d.year() >= 1 && d.year() <= 9999; }

char16_t *putDate(char16_t *out, QDate d)
{
    out = putDigits(out, d.year(), 4);
    *out++ = u'-';
    out = putDigits(out, d.month(), 2);
    *out++ = u'-';
    return putDigits(out, d.day(), 2);
}

char16_t *putTime(char16_t *out, QTime t)
{
    out = putDigits(out, t.hour(), 2);
    *out++ = u':';
    out = putDigits(out, t.minute(), 2);
    *out++ = u':';
    return putDigits(out, t.second(), 2);
}

QString storedDate(QDate d)
{
    if (!plainYear(d))
        return d.toString(Qt::ISODate);
    // The string is sized to exactly the ten characters of "yyyy-MM-dd" and written in place.
    QString s(10, Qt::Uninitialized);
    putDate(reinterpret_cast<char16_t *>(s.data()), d);
    return s;
}

QString storedTime(QTime t)
{
    if (!t.isValid())
        return t.toString(QStringLiteral("HH:mm:ss"));
    QString s(8, Qt::Uninitialized);
    putTime(reinterpret_cast<char16_t *>(s.data()), t);
    return s;
}

QString storedDateTime(const QDateTime &dt)
{
    if (!dt.isValid() || !plainYear(dt.date()))
        return dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    // 19 characters: ten for the date, the "T", and eight for the time.
    QString s(19, Qt::Uninitialized);
    char16_t *out = putDate(reinterpret_cast<char16_t *>(s.data()), dt.date());
    *out++ = u'T';
    putTime(out, dt.time());
    return s;
}

[[noreturn]] void refuse(const FieldDef &f, const QVariant &v)
{
    throw std::invalid_argument(
        QStringLiteral("Field %1 cannot hold the value \"%2\"").arg(f.name, v.toString()).toStdString());
}

} // namespace

QVariant coerce(const FieldDef &f, const QVariant &v)
{
    // An invalid or null input becomes an empty value for every field type.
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
            // The strict parse runs first. A lenient parse then sorts out its failures: readable
            // text with too many decimals is a RefusedValue, and anything else is invalid_argument
            // with the strict parser's reason.
            if (auto m = Money::parse(v.toString(), &why, Money::ExtraDecimals::Refuse))
                return QVariant::fromValue(*m);
            if (Money::parse(v.toString())) // readable, but more exact than money is kept
                throw RefusedValue(Message::byKey(u"TooManyDecimals").with(f.name).with(v.toString()));
            throw std::invalid_argument(why.toStdString());
        }
        // refuse never returns, so no case falls through into the next.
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
            // Trimmed and lower-cased, so "TRUE", " t " and "1" are all true. Other text is
            // refused, and non-text values go through toBool.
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
        // A date-time gives only its date.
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
        // Only String fields with a positive size are limited, and the length is counted in UTF-16
        // units; Memo fields are not limited.
        if (f.type == FieldType::String && f.size > 0 && text.size() > f.size)
            throw RefusedValue(Message::byKey(u"FieldTooLong").with(f.name).with(QString::number(f.size)));
        return text.isEmpty() ? QVariant() : QVariant(text); // a blank field is empty, as in the old tables
    }
    }
    return v;
}

// Money becomes its integer units, Logical becomes 1 or 0, and dates and times become fixed-format
// text. Other types pass unchanged, and empty stays empty.
QVariant toStored(const FieldDef &f, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (f.type) {
    case FieldType::Money:
        return qlonglong(v.value<Money>().units());
    case FieldType::Date:
        return storedDate(v.toDate());
    case FieldType::Time:
        return storedTime(v.toTime());
    case FieldType::DateTime:
        return storedDateTime(v.toDateTime());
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
        // Only the first ten characters are parsed, so stored text that also carries a time still
        // reads as a date.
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
    // Invalid and null values both count as empty. Two empty values are equal, and an empty value
    // sorts before any other.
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
        // QString::compare here is case-sensitive and compares UTF-16 code units.
        const int c = a.toString().compare(b.toString());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    }
}

} // namespace fieldvalue
