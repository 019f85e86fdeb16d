// Display formats: sections, grouping, forced and optional digits, literals, and rounding half away
// from zero on the decimal value for both exact amounts and float rates.
#include "base/numberformat.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// The value is text parsed into exact Money, so rows such as "0.005" hold the decimal exactly,
// with no binary error.
struct Row {
    const char16_t *format;
    const char *value;
    const char *expected;
};

// A parse failure is recorded but zero is returned, so the loop goes on to check the other rows.
Money amount(const char *text)
{
    const auto m = Money::parse(QString::fromLatin1(text));
    EXPECT_TRUE(m.has_value()) << text;
    return m.value_or(Money());
}

} // namespace

TEST(NumberFormat, FormatsAmounts)
{
    // Sections split on ';': the first is for positives, the second for negatives with its own
    // sign or parentheses, and an optional third for zero. The amount is rounded to the format's
    // decimals before a section is chosen, so "-0.004" shows "0.00" with no sign, and "-0.001"
    // takes the zero section "-". '#' is an optional digit and '0' a forced one: "#.00" gives
    // ".50" and "#,##0.##" drops trailing zeros. '%' is a literal with no scaling, so "5" gives
    // "5.00%".
    const Row rows[] = {
        {u"#,##0.00", "1234567890.125", "1,234,567,890.13"},
        {u"#,##0.00", "-1234567890.125", "-1,234,567,890.13"},
        {u"#,##0.00", "0", "0.00"},
        {u"#,##0.00", "0.005", "0.01"},
        {u"#,##0.00", "-0.005", "-0.01"},
        {u"#,##0.00", "-0.004", "0.00"},
        {u"#,##0.00", "999.995", "1,000.00"},
        {u"#,##0.00", "123", "123.00"},
        {u"#,##0.00", "123456", "123,456.00"},
        {u"#0.00", "1234567890.125", "1234567890.13"},
        {u"#0.00", "-1234.5", "-1234.50"},
        {u"#0.00", "0.004", "0.00"},
        {u"#0.00", "0.5", "0.50"},
        {u"#,0.00;(#,0.00)", "1234.5", "1,234.50"},
        {u"#,0.00;(#,0.00)", "-1234.5", "(1,234.50)"},
        {u"#,0.00;(#,0.00)", "-1234567890.125", "(1,234,567,890.13)"},
        {u"#,0.00;(#,0.00)", "-0.005", "(0.01)"},
        {u"#,0.00;(#,0.00)", "-0.004", "0.00"},
        {u"#,0.00;(#,0.00)", "0", "0.00"},
        {u"#,0.00;(#,0.00)", "0.25", "0.25"},
        {u"#,0.00;-#,0.00", "-1234.5", "-1,234.50"},
        {u"#,0.00;-#,0.00", "1234.5", "1,234.50"},
        {u"#,0.00;-#,0.00", "-0.0049", "0.00"},
        {u"###,###,##0.00", "1234567890.125", "1,234,567,890.13"},
        {u"###,###,##0.00", "-12.345", "-12.35"},
        {u"###,###,##0.00", "0", "0.00"},
        {u"##0.0000", "12345.6789", "12345.6789"},
        {u"##0.0000", "-0.0001", "-0.0001"},
        {u"##0.0000", "0", "0.0000"},
        {u"###0.00%", "5", "5.00%"},
        {u"###0.00%", "-2.5", "-2.50%"},
        {u"#,##0.00;(#,##0.00)", "-1000", "(1,000.00)"},
        {u"#,##0.00;(#,##0.00)", "1000", "1,000.00"},
        {u"#,##0.00;(#,##0.00)", "-0.004", "0.00"},
        {u"###,###,##0.0000", "1234567.8912", "1,234,567.8912"},
        {u"###,###,##0.0000", "-1234567.8912", "-1,234,567.8912"},
        {u"###,###,##0.0000", "0", "0.0000"},
        // zero section, optional digits, more decimals than an amount holds
        {u"#,0.00;(#,0.00);-", "0", "-"},
        {u"#,0.00;(#,0.00);-", "-0.001", "-"},
        {u"#,0.00;(#,0.00);-", "5", "5.00"},
        {u"#,##0.##", "1.5", "1.5"},
        {u"#,##0.##", "2", "2"},
        {u"#,##0.##", "1.005", "1.01"},
        {u"#.00", "0.5", ".50"},
        {u"0.000000", "1.5", "1.500000"},
    };
    // This calls the Money overload of formatNumber; on a mismatch the format and the value text
    // are printed.
    for (const Row &r : rows)
        EXPECT_EQ(formatNumber(amount(r.value), r.format), QString::fromLatin1(r.expected))
            << QString::fromUtf16(r.format).toStdString() << " " << r.value;
}

TEST(NumberFormat, FormatsTheLargestAmounts)
{
    // The extremes are the int64 unit limits. 922337203685477.5807 rounds to .58 at two decimals.
    const Money max = Money::fromUnits(std::numeric_limits<std::int64_t>::max());
    const Money min = Money::fromUnits(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(formatNumber(max, u"#,##0.00"), "922,337,203,685,477.58");
    // The minimum's magnitude is one unit more than max, yet the negative section shows it in
    // full.
    EXPECT_EQ(formatNumber(min, u"#,0.00;(#,0.00)"), "(922,337,203,685,477.58)");
    // At four decimals nothing is rounded, so the minimum prints its exact last digits, 5808.
    EXPECT_EQ(formatNumber(min, u"##0.0000"), "-922337203685477.5808");
}

TEST(NumberFormat, FormatsRatesAsTheyWereTyped)
{
    struct DoubleRow {
        const char16_t *format;
        double value;
        const char *expected;
    };
    // These rows use the double overload, which rounds half away from zero on the decimal value.
    // 2.675 gives 2.68 and 0.125 gives 0.13, and 7.00015 gives 7.0002 even though the binary value
    // lies just below. Tiny negatives and -0.0 print "0.00" with no sign, and NaN prints "nan".
    // 1e15 is beyond the largest Money amount, so this path is not bound by Money's range.
    const DoubleRow rows[] = {
        {u"##0.0000", 7.8, "7.8000"},
        {u"##0.0000", 7.00015, "7.0002"}, // held as 7.000149999...
        {u"##0.0000", -0.00004, "0.0000"},
        {u"##0.0000", 1234.5, "1234.5000"},
        {u"###,###,##0.0000", 31234.56785, "31,234.5679"},
        {u"###,###,##0.0000", 0, "0.0000"},
        {u"###0.00%", 5, "5.00%"}, // a rate held in percent
        {u"###0.00%", 2.675, "2.68%"},
        {u"###0.00%", 0.125, "0.13%"},
        {u"###0.00%", -2.5, "-2.50%"},
        {u"#,##0.00", 1e15, "1,000,000,000,000,000.00"},
        {u"#,##0.00", 0.1 + 0.2, "0.30"},
        {u"#,##0.00", 1e-20, "0.00"},
        {u"#,##0.00", -1e-20, "0.00"},
        {u"#,##0.00", -0.0, "0.00"},
        {u"#,0.00;(#,0.00)", -0.995, "(1.00)"},
        {u"#,##0.00", std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    // On a mismatch the format and the double are printed with gtest's default precision.
    for (const DoubleRow &r : rows)
        EXPECT_EQ(formatNumber(r.value, r.format), QString::fromLatin1(r.expected))
            << QString::fromUtf16(r.format).toStdString() << " " << r.value;
}
