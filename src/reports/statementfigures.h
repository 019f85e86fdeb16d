// The figures the two financial statements share: the period's balance rows with their account
// types, sections of accounts by type, the stock values and the profit. The profit and loss
// account and the balance sheet both take their net profit from profitFigures(), so they cannot
// disagree.
#pragma once

#include "base/money.h"
#include "reports/reportsources.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <functional>

class Database;

// A pair of figures: the period's movement and the year-to-date balance.
struct Amounts {
    Money period;
    Money ytd;
    Amounts &operator+=(const Amounts &o)
    {
        period += o.period;
        ytd += o.ytd;
        return *this;
    }
    friend Amounts operator+(Amounts a, const Amounts &b) { return a += b; }
    friend Amounts operator-(Amounts a, const Amounts &b) { return a += Amounts{-b.period, -b.ytd}; }
    friend Amounts operator-(const Amounts &a) { return {-a.period, -a.ytd}; }
    friend bool operator==(const Amounts &, const Amounts &) = default;
};

// One account's balance row of the chosen period, debit positive.
struct AccountFigures {
    QString code;
    QString name;
    QString type;
    Amounts amounts;
};

// The chosen period and the dates the statements head their columns with.
struct StatementPeriod {
    QString period;    // P
    QString previous;  // the period before P; P itself when P is the first
    QDate yearStart;   // StartDate of the first period
    QDate startDate;   // P's dates
    QDate endDate;
    // An empty choice is the last period of the year.
    [[nodiscard]] static StatementPeriod of(Database &db, const QString &chosen);
    // "start - end" of the period, and of the year to the period's end.
    [[nodiscard]] QString periodRangeText() const;
    [[nodiscard]] QString yearRangeText() const;
};

// Every balance row of the period joined with its account, in account code order.
[[nodiscard]] QVector<AccountFigures> accountFigures(Database &db, const QString &period);

enum class Sign { AsStored, Negated };

// The accounts of one statement section and its totals. Listed are the accounts whose movement
// or year-to-date balance is not zero; the totals run over every account of the section.
struct Section {
    QVector<AccountFigures> listed; // amounts already signed for display
    Amounts total;
};
using AccountTest = std::function<bool(const AccountFigures &)>;
[[nodiscard]] Section section(const QVector<AccountFigures> &accounts, const AccountTest &belongs, Sign sign);
// Tests on the account type: an inclusive range of codes, or one code.
[[nodiscard]] AccountTest typeBetween(const QString &first, const QString &last);

// Stock values, each the year-to-date balance of a stock account in one period (zero without
// a row): the opening stock of the year and of the period, and the closing stock.
struct StockValues {
    Amounts opening; // period: Costing1 in P when P is "01", else StockClosing1 in the period before
    Money closing;   // StockClosing1 in P, for both columns
};
[[nodiscard]] StockValues stockValues(Database &db, const StatementPeriod &period, const StockAccounts &accounts);

// The profit of the period and of the year to date, computed once for both statements.
//   net cost of goods sold = cost of goods sold + opening stock - closing stock
//   gross profit           = income ("50"-"54") - net cost of goods sold
//   with other income      = other income ("55"-"59") + gross profit
//   net profit             = with other income - sales - management - other expenses
// Income sections are negated (credits shown positive); cost and expense sections as stored.
struct ProfitFigures {
    Section income;        // "50" to "54"
    Section otherIncome;   // "55" to "59"
    Section costOfSales;   // "60" to "69"
    Section salesExpenses; // "70" to "79"
    Section managementExpenses; // "80" to "89"
    Section otherExpenses; // "90" to "99"
    StockValues stock;
    Amounts netCostOfSales;
    Amounts grossProfit;
    Amounts withOtherIncome;
    Amounts netProfit;
};
[[nodiscard]] ProfitFigures profitFigures(const QVector<AccountFigures> &accounts, const StockValues &stock);
