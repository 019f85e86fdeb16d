// Exact money: an amount with 4 decimal places held in a 64-bit integer.
// There is no constructor from double; values come from integers, typed text or
// stored units, and cutting to fewer decimals happens only through round().
#pragma once

#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

class MoneyOverflow : public std::overflow_error {
public:
    MoneyOverflow() : std::overflow_error("money amount out of range") {}
};

class Money {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;

    // Whole currency units (e.g. dollars).
    static Money fromWhole(std::int64_t whole);
    // Stored representation: 1/10000 of a currency unit.
    static constexpr Money fromUnits(std::int64_t units) { Money m; m.m_units = units; return m; }
    // A double from a foreign source (a rate product, a legacy float), rounded half away from zero
    // to 4 decimals. Named so that every binary-float entry point is visible.
    static Money fromDoubleRounded(double value);

    // What parse does with digits beyond the fourth decimal that are not zero.
    enum class ExtraDecimals { Round, Refuse };

    // Typed or stored decimal text: optional sign, digits with optional thousands
    // separators (","), optional "." and decimals; parentheses mean negative.
    // More than 4 decimals are rounded half away from zero, or refused. On failure returns
    // nullopt and, when error is given, a sentence saying what is wrong.
    static std::optional<Money> parse(QStringView text, QString *error = nullptr,
                                      ExtraDecimals extra = ExtraDecimals::Round);

    [[nodiscard]] constexpr std::int64_t units() const { return m_units; }
    [[nodiscard]] double toDouble() const { return double(m_units) / Scale; }
    [[nodiscard]] constexpr bool isZero() const { return m_units == 0; }
    [[nodiscard]] constexpr bool isNegative() const { return m_units < 0; }

    // Rounded half away from zero to the given number of decimals (0..4).
    [[nodiscard]] Money round(int decimals) const;
    [[nodiscard]] Money abs() const;

    // Plain decimal text with exactly 4 decimals, "-" for negatives: "1234.5000".
    [[nodiscard]] QString toString() const;
    // Plain decimal text with the given decimals (rounded), no separators.
    [[nodiscard]] QString toString(int decimals) const;

    Money operator-() const;
    Money &operator+=(Money o);
    Money &operator-=(Money o);
    friend Money operator+(Money a, Money b) { return a += b; }
    friend Money operator-(Money a, Money b) { return a -= b; }
    // Multiplying by a count is exact; by a rate or quantity it is rounded to 4 decimals.
    [[nodiscard]] Money times(std::int64_t n) const;
    [[nodiscard]] Money timesRounded(double factor) const;

    friend constexpr bool operator==(Money, Money) = default;
    friend constexpr auto operator<=>(Money, Money) = default;

private:
    std::int64_t m_units = 0;
};
