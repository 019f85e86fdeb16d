// Display formats for amounts, rates and percentages, as written on fields and report layouts:
// "#,##0.00", "#,0.00;(#,0.00)", "##0.0000", "###0.00%" and the like.
//
// A format has up to three sections separated by ";": positive, negative, zero. The negative
// section shows the magnitude with its own literals ("(1,234.50)"); without one, negatives get a
// leading "-". A value that rounds to zero is shown by the zero section, else by the first, and
// never with a sign. Within a section "0" is a digit always shown, "#" a digit shown when there is
// one, the first "." places the decimal point, and any "," groups the whole digits by thousands.
// Every other character (parentheses, "%", "-") is literal text before or after the digits,
// copied as it stands. Rounding is half away from zero on the decimal digits, never on a float.
#pragma once

#include "base/money.h"

#include <QString>
#include <QStringView>

[[nodiscard]] QString formatNumber(Money value, QStringView format);
// Rates and percentages are floats; they are taken at 15 significant digits, the precision they
// were typed with, before rounding. "%" is a literal: a rate held in percent prints as it is held.
[[nodiscard]] QString formatNumber(double value, QStringView format);
