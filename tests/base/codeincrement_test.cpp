// Code increment: digits advance as one number in their own positions, letters stay, and a carry
// out of the digits goes in front of the whole code while the digit run fits the maximum length.
#include "base/codeincrement.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

TEST(CodeIncrement, AdvancesTheDigitsInPlace)
{
    struct Row {
        const char16_t *code;
        int maxLength;
        const char16_t *expected;
    };
    const Row rows[] = {
        {u"GV00001", 15, u"GV00002"},
        {u"A0001", 15, u"A0002"},
        {u"INV-0099", 15, u"INV-0100"},
        {u"12-34", 15, u"12-35"},
        {u"19-99", 15, u"20-00"},
        {u"GV00099", 15, u"GV00100"},
        {u"GV000001", 15, u"GV000002"},
        {u"I000001", 15, u"I000002"},
        {u"1999", 15, u"2000"},
        {u"A 1 B 9", 15, u"A 2 B 0"},
        // carry out of the digits
        {u"A9999", 15, u"1A0000"},
        {u"A999", 15, u"1A000"},
        {u"ABC", 15, u"1ABC"},
        {u"", 15, u"1"},
        {u"99999999999999", 15, u"100000000000000"},
        {u"999999999999999", 15, u"000000000000000"},
        {u"A9999", 4, u"A0000"},
        {u"", 0, u""},
        // digit runs beyond any integer type
        {u"12345678901234567899", 20, u"12345678901234567900"},
        {u"9999999999999999999", 20, u"10000000000000000000"},
        {u"99999999999999999999", 20, u"00000000000000000000"},
        {u"EV999999999999999999", 20, u"1EV000000000000000000"},
        // only ASCII digits are digits
        {u"No.\u0661", 15, u"1No.\u0661"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(incrementCode(r.code, r.maxLength), QString::fromUtf16(r.expected))
            << QString::fromUtf16(r.code).toStdString() << " M=" << r.maxLength;
}

TEST(CodeIncrement, WithoutAdvanceKeepsTheCode)
{
    for (const char16_t *code : {u"GV00001", u"A9999", u"ABC", u"", u"99999999999999999999"})
        EXPECT_EQ(incrementCode(code, 15, false), QString::fromUtf16(code));
}
