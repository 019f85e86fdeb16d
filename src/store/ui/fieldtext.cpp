#include "store/ui/fieldtext.h"

#include "base/dates.h"
#include "base/numberformat.h"
#include "store/fieldvalue.h"
#include "store/refusedvalue.h"

#include <QLineEdit>

namespace fieldtext {

QString display(const FieldDef &f, const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (f.type) {
    case FieldType::Money: return formatNumber(v.value<Money>(), u"#,##0.00");
    case FieldType::Date: return shortDate(v.toDate());
    case FieldType::DateTime: return shortDate(v.toDateTime().date()) + v.toDateTime().toString(QStringLiteral(" HH:mm"));
    case FieldType::Logical: return {};
    default: return v.toString();
    }
}

QString editing(const FieldDef &f, const QVariant &v)
{
    if (f.type == FieldType::Money && !v.isNull() && v.isValid())
        return formatNumber(v.value<Money>(), u"#0.00");
    return display(f, v);
}

QVariant parse(const FieldDef &f, const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    if (f.type == FieldType::Date) {
        const QDate d = dateFromShort(t);
        if (!d.isValid())
            throw RefusedValue(Message::byKey(u"NotADate", Message::Kind::Warning).with(t));
        return d;
    }
    return fieldvalue::coerce(f, t);
}

bool rightAligned(const FieldDef &f)
{
    switch (f.type) {
    case FieldType::Money:
    case FieldType::Float:
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::AutoInc:
        return true;
    default:
        return false;
    }
}

int maxLength(const FieldDef &f)
{
    return f.type == FieldType::String ? f.size : 0;
}

void limitLength(QLineEdit *box, int maxLength)
{
    if (maxLength > 0)
        box->setMaxLength(maxLength);
}

} // namespace fieldtext
