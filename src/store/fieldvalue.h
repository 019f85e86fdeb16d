// Field values in memory: a QVariant per field holding the field type's natural form
// (Money for money, QDate for dates, bool for logicals, ...), null when the field is empty.
// Comparisons follow the stored order: empty before anything, numbers by value, text by code point.
#pragma once

#include "base/money.h"
#include "store/catalogue.h"

#include <QMetaType>
#include <QVariant>
#include <QVector>

Q_DECLARE_METATYPE(Money)

namespace fieldvalue {

// Converts a value given by code or by a user to the field's memory form; throws
// std::invalid_argument for a value the field cannot hold (text in a money field, a number
// given for money without saying it is money), RefusedValue for a text longer than the field
// ("FieldTooLong") or an amount with more than four decimals ("TooManyDecimals").
QVariant coerce(const FieldDef &f, const QVariant &v);

// Memory form <-> the stored form of the database (money as integer units, dates as ISO text).
QVariant toStored(const FieldDef &f, const QVariant &v);
QVariant fromStored(const FieldDef &f, const QVariant &v);

// -1, 0, 1 in key order; null sorts first.
int compare(const FieldDef &f, const QVariant &a, const QVariant &b);

} // namespace fieldvalue
