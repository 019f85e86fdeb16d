// How a field value reads in a window and how typed text becomes a value: money shown as
// "#,##0.00" and edited as "#0.00", dates as day/month/year, logicals as ticks.
#pragma once

#include "store/catalogue.h"

#include <QString>
#include <QVariant>

class QLineEdit;

namespace fieldtext {

[[nodiscard]] QString display(const FieldDef &f, const QVariant &v);
[[nodiscard]] QString editing(const FieldDef &f, const QVariant &v);
// The value typed text stands for; throws std::invalid_argument (a RefusedValue where it has a
// message key) with the reason for the user.
[[nodiscard]] QVariant parse(const FieldDef &f, const QString &text);
[[nodiscard]] bool rightAligned(const FieldDef &f);
// The most characters the field holds: its width for a text field, 0 (no limit) otherwise.
[[nodiscard]] int maxLength(const FieldDef &f);
// A box takes no more characters than that (0: no limit).
void limitLength(QLineEdit *box, int maxLength);

} // namespace fieldtext
