// An amount in words as a cheque prints it: in English capitals ("ONE HUNDRED DOLLARS  ONLY")
// or in Chinese financial characters ("壹 百 元正"). Both write whole dollars up to 999,999,999
// and refuse more with the same message; cents are rounded to two places first.
#pragma once

#include "base/money.h"

#include <QString>
#include <stdexcept>

// The amount cannot be written in words: above 999,999,999 or below zero. what() is the text
// shown to the user, plain English as the program holds it.
class AmountWordsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class WordsLanguage { English, Chinese };

// Throws AmountWordsError.
[[nodiscard]] QString amountInEnglishWords(Money amount);
[[nodiscard]] QString amountInChineseWords(Money amount);
[[nodiscard]] QString amountInWords(Money amount, WordsLanguage language);
