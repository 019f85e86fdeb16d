// The cheque as a report: one row with the payee, the bearer mark, the date, the amount in
// figures and in words, which the cheque layout places on the cheque stock. Nothing is stored.
#pragma once

#include "base/language.h"
#include "reports/amountwords.h"
#include "reports/reportmodel.h"

struct ChequeDetails {
    Money amount;
    QString payee;
    QDate date;
    bool bearer = false; // a bearer cheque prints no stars over the words "OR BEARER"
    WordsLanguage words = WordsLanguage::English;
};

// Columns Payee, Bearer ("*********" unless a bearer cheque), Date, Amount ("#,##0.00") and
// Words. Throws AmountWordsError for an amount the words cannot express.
[[nodiscard]] ReportModel chequePrint(const ChequeDetails &cheque);

// The words in the language a cheque uses by default: Chinese characters in Traditional Chinese,
// English words otherwise (Simplified Chinese too).
[[nodiscard]] WordsLanguage chequeWordsLanguage(Language interfaceLanguage);
