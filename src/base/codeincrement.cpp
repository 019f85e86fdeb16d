// Code increment on the digit text itself, so that digit runs of any length (twenty-digit invoice
// numbers) advance without overflowing an integer.
#include "base/codeincrement.h"

#include "base/digitstring.h"

namespace {

// Only ASCII digits count; other scripts' digits are letters as far as numbering goes.
bool isCodeDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

QString incrementCode(QStringView code, int maxLength, bool advance)
{
    // Re-formatting keeps the number, and the digits already hold it with its leading zeros.
    if (!advance)
        return code.toString();

    QString digits;
    for (QChar c : code) {
        if (isCodeDigit(c))
            digits += c;
    }

    const bool carried = addOneToDigits(digits);
    QString result;
    result.reserve(code.size() + 1);
    // The carry widens the number by one digit; it is kept only while that width fits the series.
    if (carried && maxLength >= digits.size() + 1)
        result += u'1';
    qsizetype next = 0;
    for (QChar c : code)
        result += isCodeDigit(c) ? digits[next++] : c;
    return result;
}
