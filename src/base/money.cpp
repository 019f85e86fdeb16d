#include "base/money.h"

#include <cmath>
#include <limits>

namespace {

std::int64_t checkedAdd(std::int64_t a, std::int64_t b)
{
    std::int64_t r;
    if (__builtin_add_overflow(a, b, &r))
        throw MoneyOverflow();
    return r;
}

std::int64_t checkedMul(std::int64_t a, std::int64_t b)
{
    std::int64_t r;
    if (__builtin_mul_overflow(a, b, &r))
        throw MoneyOverflow();
    return r;
}

// Divides by 10^k rounding half away from zero.
std::int64_t roundDiv(std::int64_t v, std::int64_t div)
{
    std::int64_t q = v / div;
    std::int64_t r = v % div;
    if (r < 0)
        r = -r;
    if (2 * r >= div)
        q += v < 0 ? -1 : 1;
    return q;
}

std::int64_t pow10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

Money Money::fromWhole(std::int64_t whole)
{
    return fromUnits(checkedMul(whole, Scale));
}

Money Money::fromDoubleRounded(double value)
{
    const double scaled = std::round(value * Scale); // std::round: half away from zero
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18)
        throw MoneyOverflow();
    return fromUnits(static_cast<std::int64_t>(scaled));
}

std::optional<Money> Money::parse(QStringView text, QString *error, ExtraDecimals extra)
{
    auto fail = [&](const QString &why) -> std::optional<Money> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QStringView t = text.trimmed();
    if (t.isEmpty())
        return fail(QStringLiteral("An amount is required."));
    bool negative = false;
    if (t.startsWith(u'(') && t.endsWith(u')')) {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    if (!t.isEmpty() && (t.front() == u'-' || t.front() == u'+')) {
        negative = negative != (t.front() == u'-');
        t = t.mid(1).trimmed();
    }
    if (t.isEmpty())
        return fail(QStringLiteral("\"%1\" is not an amount.").arg(text));

    std::int64_t whole = 0;
    std::int64_t frac = 0; // in units of 10^-fracDigits
    int fracDigits = 0;
    int wholeDigits = 0;
    bool inFraction = false;
    int groupRun = -1; // digits since the last thousands separator, -1 when none seen
    for (QChar c : t) {
        if (c.isDigit() && c.unicode() < 128) {
            const int d = c.unicode() - '0';
            if (inFraction) {
                if (d != 0 && fracDigits >= 4 && extra == ExtraDecimals::Refuse)
                    return fail(QStringLiteral("\"%1\" has more than four decimals.").arg(text));
                if (fracDigits < 18) {
                    frac = frac * 10 + d;
                    ++fracDigits;
                }
            } else {
                if (__builtin_mul_overflow(whole, 10, &whole) || __builtin_add_overflow(whole, d, &whole))
                    return fail(QStringLiteral("\"%1\" is too large for an amount.").arg(text));
                ++wholeDigits;
                if (groupRun >= 0)
                    ++groupRun;
            }
        } else if (c == u',' && !inFraction && wholeDigits > 0) {
            if (groupRun >= 0 && groupRun != 3)
                return fail(QStringLiteral("\"%1\" has a misplaced thousands separator.").arg(text));
            groupRun = 0;
        } else if (c == u'.' && !inFraction) {
            if (groupRun >= 0 && groupRun != 3)
                return fail(QStringLiteral("\"%1\" has a misplaced thousands separator.").arg(text));
            inFraction = true;
            groupRun = -1;
        } else {
            return fail(QStringLiteral("\"%1\" is not an amount: unexpected \"%2\".").arg(text).arg(c));
        }
    }
    if (groupRun >= 0 && groupRun != 3)
        return fail(QStringLiteral("\"%1\" has a misplaced thousands separator.").arg(text));
    if (wholeDigits == 0 && fracDigits == 0)
        return fail(QStringLiteral("\"%1\" is not an amount.").arg(text));

    std::int64_t fracUnits;
    if (fracDigits <= 4)
        fracUnits = frac * pow10(4 - fracDigits);
    else
        fracUnits = roundDiv(frac, pow10(fracDigits - 4)); // may round up to 10000
    std::int64_t units;
    if (__builtin_mul_overflow(whole, Scale, &units) || __builtin_add_overflow(units, fracUnits, &units))
        return fail(QStringLiteral("\"%1\" is too large for an amount.").arg(text));
    return fromUnits(negative ? -units : units);
}

Money Money::round(int decimals) const
{
    if (decimals >= 4)
        return *this;
    const std::int64_t div = pow10(4 - (decimals < 0 ? 0 : decimals));
    return fromUnits(checkedMul(roundDiv(m_units, div), div));
}

Money Money::abs() const
{
    return m_units < 0 ? -*this : *this;
}

QString Money::toString() const
{
    return toString(4);
}

QString Money::toString(int decimals) const
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > 4)
        decimals = 4;
    const std::int64_t rounded = round(decimals).m_units;
    // Work in unsigned so that the most negative value prints correctly.
    const bool neg = rounded < 0;
    const std::uint64_t mag = neg ? std::uint64_t(0) - std::uint64_t(rounded) : std::uint64_t(rounded);
    QString s = QString::number(mag / Scale);
    if (decimals > 0) {
        const std::uint64_t f = (mag % Scale) / std::uint64_t(pow10(4 - decimals));
        s += u'.' + QString::number(f).rightJustified(decimals, u'0');
    }
    return neg ? u'-' + s : s;
}

Money Money::operator-() const
{
    if (m_units == std::numeric_limits<std::int64_t>::min())
        throw MoneyOverflow();
    return fromUnits(-m_units);
}

Money &Money::operator+=(Money o)
{
    m_units = checkedAdd(m_units, o.m_units);
    return *this;
}

Money &Money::operator-=(Money o)
{
    std::int64_t r;
    if (__builtin_sub_overflow(m_units, o.m_units, &r))
        throw MoneyOverflow();
    m_units = r;
    return *this;
}

Money Money::times(std::int64_t n) const
{
    return fromUnits(checkedMul(m_units, n));
}

Money Money::timesRounded(double factor) const
{
    // Units times a factor; long double keeps the 64-bit unit count exact enough for rates.
    const long double v = static_cast<long double>(m_units) * factor;
    const long double r = v < 0 ? -std::floor(-v + 0.5L) : std::floor(v + 0.5L);
    if (!std::isfinite(static_cast<double>(r)) || std::fabs(static_cast<double>(r)) >= 9.2e18)
        throw MoneyOverflow();
    return fromUnits(static_cast<std::int64_t>(r));
}
