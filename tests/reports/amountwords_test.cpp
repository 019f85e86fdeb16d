// Amounts in words as cheques print them: English capitals with the two blanks after
// "DOLLARS", Chinese financial characters with their zeros folded, and the refusal of what
// neither can write.
#include "reports/amountwords.h"

#include <gtest/gtest.h>

namespace {

Money amount(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

} // namespace

TEST(AmountWords, EnglishWordsGroupByGroupWithAndInTheLowestOnly)
{
    const struct {
        const char *amount;
        const char *words;
    } cases[] = {
        {"10.00", "TEN DOLLARS  ONLY"},
        {"0.01", "no DOLLARS  AND ONE CENTS ONLY"},
        {"0.75", "no DOLLARS  AND SEVENTY FIVE CENTS ONLY"},
        {"100.00", "ONE HUNDRED DOLLARS  ONLY"},
        {"1234.56", "ONE THOUSAND TWO HUNDRED AND THIRTY FOUR DOLLARS  AND FIFTY SIX CENTS ONLY"},
        {"1000015", "ONE MILLION FIFTEEN DOLLARS  ONLY"},
        {"1000000.00", "ONE MILLION DOLLARS  ONLY"},
        {"10001.00", "TEN THOUSAND ONE DOLLARS  ONLY"},
        {"20.05", "TWENTY DOLLARS  AND FIVE CENTS ONLY"},
        {"115.11", "ONE HUNDRED AND FIFTEEN DOLLARS  AND ELEVEN CENTS ONLY"},
        {"310000.00", "THREE HUNDRED TEN THOUSAND DOLLARS  ONLY"},
        {"0.995", "ONE DOLLARS  ONLY"}, // rounded to cents first
        {"999999999.99", "NINE HUNDRED NINETY NINE MILLION NINE HUNDRED NINETY NINE THOUSAND NINE HUNDRED AND NINETY "
                         "NINE DOLLARS  AND NINETY NINE CENTS ONLY"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(amountInEnglishWords(amount(c.amount)), QString::fromLatin1(c.words));
    }
}

TEST(AmountWords, ChineseCharactersFoldTheirZeros)
{
    const struct {
        const char *amount;
        const char *words;
    } cases[] = {
        {"1234.56", "壹 千 貳 百 參 拾 肆 元 伍 角 陸 分正"},
        {"100.00", "壹 百 元正"},
        {"1000000.00", "壹 百 萬 元正"},
        {"10001.00", "壹 萬 零 壹 元正"},
        {"20.05", "貳 拾 元 零 伍 分正"},
        {"0.50", "伍 角正"},
        {"15.00", "拾 伍 元正"},
        {"0.00", "零正"},
        {"10.00", "拾 元正"},
        {"100000000.00", "壹 億 元正"},
        {"100050000.00", "壹 億 零 伍 萬 元正"},
        {"999999999.99", "玖 億 玖 千 玖 百 玖 拾 玖 萬 玖 千 玖 百 玖 拾 玖 元 玖 角 玖 分正"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(amountInChineseWords(amount(c.amount)), QString::fromUtf8(c.words));
    }
}

TEST(AmountWords, WhatTheWordsCannotExpressIsRefusedInBothLanguages)
{
    const struct {
        const char *amount;
        const char *message;
    } cases[] = {
        {"1000000000.00", "Can't express more than 999,999,999 in words"},
        {"999999999.995", "Can't express more than 999,999,999 in words"}, // rounds up to a billion
        {"-5.00", "Can't express a negative amount in words"},
    };
    for (const auto &c : cases) {
        for (WordsLanguage language : {WordsLanguage::English, WordsLanguage::Chinese}) {
            SCOPED_TRACE(c.amount);
            try {
                (void)amountInWords(amount(c.amount), language);
                ADD_FAILURE() << "not refused";
            } catch (const AmountWordsError &e) {
                EXPECT_STREQ(e.what(), c.message);
            }
        }
    }
}
