// Decimal numbers held as text: document numbers whose digit runs are longer than any integer type
// (twenty-character codes), and amounts being rounded exactly while they are formatted for display.
#pragma once

#include <QString>

// Adds one to a run of ASCII digits in place, like an odometer. Returns true when the run carried
// out of its first position: it was all nines (or empty) and now reads all zeros.
[[nodiscard]] inline bool addOneToDigits(QString &digits)
{
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return false;
        }
        digits[i] = u'0';
    }
    return true;
}
