// Balance posting: the one rule that moves an account's balances. Posting an amount (debit
// positive) to an account in a period raises the period's movement, the year-to-date balance of
// that period and of every later one, and the account's running balance in the chart. Voucher
// lines, voucher headers and their reversals all post through here, into this workstation's
// caches; the voucher's single write takes them to the database.
#pragma once

#include "base/money.h"

#include <QString>

class Dataset;
class Prompter;

class BalancePosting {
public:
    enum class Kind {
        Posting,  // an account missing from the chart is reported
        Reversal, // taking an effect off: a missing account is passed over silently
    };

    // acBal: the cached balance rows (ACBal.db in key order AccountCode, Period);
    // chartCurBal: the cached running balances of the chart (acchart.db).
    BalancePosting(Dataset &acBal, Dataset &chartCurBal, Prompter &prompter);

    // Posts the amount to the account in the period:
    //  1. find the balance row (account, period); a missing row is appended with its amounts at 0,
    //     except that its year-to-date balance starts from the one of the account's previous row;
    //  2. the row's CurrentBal += amount;
    //  3. from that row on, every row of the account (the later periods): YTDBal += amount;
    //  4. the chart row's CurrentBal += amount (the dataset stamps it); an account missing from the chart is
    //     reported as "Can not find Account Code: " + code (not for a reversal), and its balance
    //     rows stay moved.
    void post(const QString &account, const QString &period, Money amount, Kind kind = Kind::Posting);

private:
    [[nodiscard]] Money balanceBefore(const QString &account, const QString &period);
    void appendRow(const QString &account, const QString &period);

    Dataset &m_bal;
    Dataset &m_chart;
    Prompter &m_prompter;
};
