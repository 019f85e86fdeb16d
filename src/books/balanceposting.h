// Balance posting: the one rule that moves an account's balances. Posting an amount (debit
// positive) to an account in a period raises the period's movement, the year-to-date balance of
// that period and of every later one, and the account's running balance in the chart. Voucher
// lines, voucher headers and their reversals all post through here.
//
// Postings are kept as deltas per account and period beside the balance datasets' caches and
// written set-based with the voucher's single write: one statement for the period row and the
// year-to-date rows from it on, one for the chart's running balance, each adding to what is stored
// so that workstations posting to the same accounts add up. Until then the two datasets show the
// stored rows with the deltas added, so reads inside the voucher see the voucher.
#pragma once

#include "base/money.h"

#include <QHash>
#include <QString>
#include <map>

class Database;
class Dataset;
class Prompter;
struct Session;

class BalancePosting {
public:
    enum class Kind {
        Posting,  // an account missing from the chart is reported
        Reversal, // taking an effect off: a missing account is passed over silently
    };

    // acBal: the cached balance rows (ACBal.db in key order AccountCode, Period);
    // chartCurBal: the cached running balances of the chart (acchart.db). Both must be written
    // by the voucher's cached apply.
    BalancePosting(Dataset &acBal, Dataset &chartCurBal, Prompter &prompter, const Session &session);
    ~BalancePosting();
    BalancePosting(const BalancePosting &) = delete;
    BalancePosting &operator=(const BalancePosting &) = delete;

    // Posts the amount to the account in the period. At the write:
    //  1. a missing balance row (account, period) is added with its amounts at 0, except that its
    //     year-to-date balance starts from the one of the account's previous row;
    //  2. the row's CurrentBal += amount, and YTDBal += amount on it and every later row;
    //  3. the chart row's CurrentBal += amount, stamped; an account missing from the chart is
    //     reported as "Can not find Account Code: " + code (not for a reversal), and its balance
    //     rows are moved all the same.
    void post(const QString &account, const QString &period, Money amount, Kind kind = Kind::Posting);

private:
    void writeBalances(Database &db);
    void writeChart(Database &db);
    void showInBalanceRow(QVector<QVariant> &row) const;
    void showInChartRow(QVector<QVariant> &row) const;
    bool inChart(const QString &account);
    void drop();

    Dataset &m_bal;
    Dataset &m_chart;
    Prompter &m_prompter;
    const Session &m_session;
    int m_balAccount, m_balPeriod, m_balCurrent, m_balYtd, m_chartAccount, m_chartCurrent;
    std::map<std::pair<QString, QString>, Money> m_periods; // (account, period) -> amount, in key order
    QHash<QString, Money> m_accounts;                       // chart accounts -> amount
    QHash<QString, bool> m_known;                           // chart membership, read once per voucher
};
