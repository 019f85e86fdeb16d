// One formatter for every display format: the value becomes a row of decimal digits, the format
// section says how many of them to keep and how to dress them.
#include "base/numberformat.h"

#include "base/digitstring.h"

#include <QList>

#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// The size of a value as decimal digits; the sign travels separately.
struct Magnitude {
    QString whole;    // no leading zeros, empty below one
    QString fraction; // as many digits as are known, or as kept by roundTo
};

Magnitude magnitudeOf(Money value)
{
    // Unsigned, so that the most negative amount has a magnitude too.
    const std::int64_t units = value.units();
    const std::uint64_t mag = units < 0 ? std::uint64_t(0) - std::uint64_t(units) : std::uint64_t(units);
    Magnitude m;
    if (mag >= std::uint64_t(Money::Scale))
        m.whole = QString::number(mag / Money::Scale);
    m.fraction = QString::number(mag % Money::Scale).rightJustified(4, u'0');
    return m;
}

Magnitude magnitudeOf(double value)
{
    // 15 significant digits give back any decimal typed with up to 15 digits, so 1.005 rounds as
    // the 1.005 the user sees, not as its binary neighbour 1.00499999999999989...
    constexpr int Significant = 15;
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, std::fabs(value),
                                       std::chars_format::scientific, Significant - 1);
    // text is "d.dddddddddddddde+XX": the digits around the point, then the exponent's sign
    const QString digits = QString::fromLatin1(text, 1) + QString::fromLatin1(text + 2, Significant - 1);
    const char *exponentText = text + Significant + 2;
    if (*exponentText == '+')
        ++exponentText;
    int exponent = 0;
    std::from_chars(exponentText, written.ptr, exponent);

    const int wholeDigits = exponent + 1;
    Magnitude m;
    if (wholeDigits <= 0) {
        m.fraction = QString(-wholeDigits, u'0') + digits;
    } else if (wholeDigits >= Significant) {
        m.whole = digits + QString(wholeDigits - Significant, u'0');
    } else {
        m.whole = digits.first(wholeDigits);
        m.fraction = digits.sliced(wholeDigits);
    }
    while (m.whole.startsWith(u'0'))
        m.whole.remove(0, 1);
    return m;
}

// Rounds half away from zero to the given decimals; the fraction comes out exactly that long.
void roundTo(Magnitude &m, int decimals)
{
    if (m.fraction.size() <= decimals) {
        m.fraction = m.fraction.leftJustified(decimals, u'0');
        return;
    }
    const bool up = m.fraction[decimals] >= u'5';
    m.fraction.truncate(decimals);
    if (up && addOneToDigits(m.fraction) && addOneToDigits(m.whole))
        m.whole.prepend(u'1');
}

bool isZero(const Magnitude &m)
{
    return m.whole.isEmpty() && m.fraction.count(u'0') == m.fraction.size();
}

// One section of a format: literal text around one run of "0", "#", "." and ",".
struct Section {
    QStringView prefix;
    QStringView suffix;
    bool hasDigits = false;
    bool grouped = false;
    int minWhole = 0; // whole digits from the first "0" on are always shown
    int minDecimals = 0;
    int maxDecimals = 0;
};

Section parseSection(QStringView text)
{
    auto isPattern = [](QChar c) { return c == u'0' || c == u'#' || c == u'.' || c == u','; };
    qsizetype begin = 0;
    while (begin < text.size() && !isPattern(text[begin]))
        ++begin;
    qsizetype end = begin;
    while (end < text.size() && isPattern(text[end]))
        ++end;

    Section s;
    s.prefix = text.first(begin);
    s.suffix = text.sliced(end);
    bool inFraction = false;
    bool forced = false;
    for (QChar c : text.sliced(begin, end - begin)) {
        if (c == u'.') {
            inFraction = true;
        } else if (c == u',') {
            s.grouped = true;
        } else {
            s.hasDigits = true;
            if (inFraction) {
                ++s.maxDecimals;
                if (c == u'0')
                    s.minDecimals = s.maxDecimals;
            } else {
                forced = forced || c == u'0';
                if (forced)
                    ++s.minWhole;
            }
        }
    }
    if (!s.hasDigits) { // a section of text only, such as "-" for zero
        s.prefix = text;
        s.suffix = {};
    }
    return s;
}

QString render(const Section &s, const Magnitude &m, bool minus)
{
    QString out;
    if (minus)
        out += u'-';
    out += s.prefix;
    if (s.hasDigits) {
        QString whole = m.whole.rightJustified(s.minWhole, u'0');
        if (s.grouped) {
            for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
                whole.insert(i, u',');
        }
        out += whole;
        QStringView fraction = m.fraction;
        while (fraction.size() > s.minDecimals && fraction.endsWith(u'0'))
            fraction.chop(1);
        if (!fraction.isEmpty()) {
            out += u'.';
            out += fraction;
        }
    }
    out += s.suffix;
    return out;
}

QString formatMagnitude(Magnitude m, bool negative, QStringView format)
{
    const QList<QStringView> sections = format.split(u';');
    auto sectionOr = [&](qsizetype i) {
        return parseSection(i < sections.size() && !sections[i].isEmpty() ? sections[i] : sections[0]);
    };
    const bool ownNegative = negative && sections.size() > 1 && !sections[1].isEmpty();
    Section section = sectionOr(ownNegative ? 1 : 0);
    roundTo(m, section.maxDecimals);
    if (isZero(m)) {
        section = sectionOr(2);
        roundTo(m, section.maxDecimals);
        return render(section, m, false);
    }
    return render(section, m, negative && !ownNegative);
}

} // namespace

QString formatNumber(Money value, QStringView format)
{
    return formatMagnitude(magnitudeOf(value), value.isNegative(), format);
}

QString formatNumber(double value, QStringView format)
{
    if (!std::isfinite(value))
        return QString::number(value);
    return formatMagnitude(magnitudeOf(value), value < 0, format);
}
