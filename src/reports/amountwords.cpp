// Amounts in words. The English words are built group by group of three digits from the lowest,
// with "AND" only inside the lowest group; the literals are joined as the cheque stock has always
// been filled, so two blanks follow "DOLLARS". The Chinese words write every digit with its place
// and then fold the zeros the way the characters are read aloud.
#include "reports/amountwords.h"

#include <QStringList>

namespace {

constexpr std::int64_t LargestWhole = 999'999'999;

const char *const units[] = {"", "ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
const char *const teens[] = {"ELEVEN", "TWELVE", "THIRTEEN", "FOURTEEN", "FIFTEEN",
                             "SIXTEEN", "SEVENTEEN", "EIGHTEEN", "NINETEEN"};
const char *const tens[] = {"", "", "TWENTY ", "THIRTY ", "FORTY ", "FIFTY ", "SIXTY ", "SEVENTY ", "EIGHTY ", "NINETY "};

// Dollars and cents of the amount rounded to two places; refuses what cannot be written.
std::pair<std::int64_t, int> dollarsAndCents(Money amount)
{
    if (amount.isNegative())
        throw AmountWordsError("Can't express a negative amount in words");
    const std::int64_t cents = amount.round(2).units() / (Money::Scale / 100);
    if (cents / 100 > LargestWhole)
        throw AmountWordsError("Can't express more than 999,999,999 in words");
    return {cents / 100, int(cents % 100)};
}

// The words of 0 to 999; "AND" between the hundreds and the rest only where allowed.
QString groupWords(int n, bool allowAnd)
{
    QString text;
    if (n % 100 >= 11 && n % 100 <= 19) {
        text = QString::fromLatin1(teens[n % 100 - 11]);
    } else {
        text = QString::fromLatin1(units[n % 10]);
        const int ten = n / 10 % 10;
        if (ten == 1)
            text = QStringLiteral("TEN");
        else
            text = QString::fromLatin1(tens[ten]) + text;
        text = text.trimmed();
    }
    if (n / 100 != 0) {
        if (!text.isEmpty() && allowAnd)
            text = QStringLiteral("AND ") + text;
        text = QString::fromLatin1(units[n / 100]) + QStringLiteral(" HUNDRED ") + text;
        text = text.trimmed();
    }
    return text;
}

QString wholeWords(std::int64_t whole)
{
    static const char *const scales[] = {"", " THOUSAND", " MILLION"};
    QString text;
    for (int g = 0; g < 3; ++g, whole /= 1000) {
        const int group = int(whole % 1000);
        if (group == 0)
            continue;
        if (!text.isEmpty())
            text = u' ' + text;
        text = groupWords(group, g == 0) + QString::fromLatin1(scales[g]) + text;
        text = text.trimmed();
    }
    return text;
}

// A zero before a smaller place, or before another zero, says nothing more than one zero.
void foldZeros(QString &text)
{
    static const QStringList foldable = {QStringLiteral("零千"), QStringLiteral("零百"), QStringLiteral("零拾"),
                                         QStringLiteral("零零"), QStringLiteral("零角"), QStringLiteral("零分")};
    for (bool folded = true; folded;) {
        folded = false;
        for (qsizetype i = 0; i + 1 < text.size();) {
            if (foldable.contains(text.mid(i, 2))) {
                text.remove(i + 1, 1);
                folded = true;
            } else {
                ++i;
            }
        }
    }
}

} // namespace

QString amountInEnglishWords(Money amount)
{
    const auto [whole, cents] = dollarsAndCents(amount);
    QString text = (whole == 0 ? QStringLiteral("no") : wholeWords(whole)) + QStringLiteral(" DOLLARS ");
    if (cents != 0)
        text += QStringLiteral(" AND ") + groupWords(cents, false) + QStringLiteral(" CENTS ONLY");
    else
        text += QStringLiteral(" ONLY");
    return text;
}

QString amountInChineseWords(Money amount)
{
    const auto [whole, cents] = dollarsAndCents(amount);
    if (whole == 0 && cents == 0)
        return QStringLiteral("零正");
    static const QString digits = QStringLiteral("零壹貳參肆伍陸柒捌玖");
    static const QString places = QStringLiteral("億千百拾萬千百拾元角分");
    const QString figures = QString::number(whole * 100 + cents);
    QString text;
    for (qsizetype i = 0; i < figures.size(); ++i) {
        const qsizetype place = places.size() - figures.size() + i;
        text += digits[figures[i].digitValue()];
        text += places[place];
    }
    foldZeros(text);
    // Hundreds of millions with no ten thousands: 壹億元, not 壹億萬元.
    if (text.contains(QStringLiteral("億零萬"))) {
        text.replace(QStringLiteral("億零萬"), QStringLiteral("億零"));
        foldZeros(text);
    }
    // No zero before the ten thousands or the dollars, none at the end, no dollars alone in
    // front of the cents, and ten is 拾 rather than 壹拾.
    for (const QString &zeroBefore : {QStringLiteral("零萬"), QStringLiteral("零元")}) {
        const qsizetype at = text.indexOf(zeroBefore);
        if (at >= 0)
            text.remove(at, 1);
    }
    if (text.startsWith(u'元'))
        text.remove(0, 1);
    if (text.endsWith(u'零'))
        text.chop(1);
    if (text.startsWith(QStringLiteral("壹拾")))
        text.remove(0, 1);
    QStringList spaced;
    for (QChar c : text)
        spaced << QString(c);
    return spaced.join(u' ') + u'正';
}

QString amountInWords(Money amount, WordsLanguage language)
{
    return language == WordsLanguage::Chinese ? amountInChineseWords(amount) : amountInEnglishWords(amount);
}
