// The statements' figures: one read of the period's balance rows, partitioned in memory by
// account type (a year has a few hundred accounts, so every section is a pass over a short list).
#include "reports/statementfigures.h"

#include "base/dates.h"
#include "ledger/periods.h"
#include "reports/reportcriteria.h"
#include "store/database.h"

StatementPeriod StatementPeriod::of(Database &db, const QString &chosen)
{
    StatementPeriod p;
    // An empty or blank choice falls back to the year's last period; otherwise the trimmed text is
    // cut to two characters, so " 03x" becomes "03".
    p.period = chosen.trimmed().isEmpty() ? lastPeriodCode(db) : chosen.trimmed().left(2);
    // previous starts as the period itself and is changed only when a period precedes it in the
    // year's list, so the first period stays its own previous.
    p.previous = p.period;
    const QList<periods::Period> year = periods::list(db);
    if (!year.isEmpty())
        p.yearStart = year.first().startDate;
    // The loop does not stop at the first match, so if a code appears twice the later row's dates
    // win; a code not found leaves startDate and endDate null.
    for (int i = 0; i < year.size(); ++i) {
        if (year[i].period != p.period)
            continue;
        if (i > 0)
            p.previous = year[i - 1].period;
        p.startDate = year[i].startDate;
        p.endDate = year[i].endDate;
    }
    return p;
}

QString StatementPeriod::periodRangeText() const
{
    return shortDate(startDate) + QStringLiteral(" - ") + shortDate(endDate);
}

QString StatementPeriod::yearRangeText() const
{
    // This runs from the first period's start to the chosen period's end, the span of the
    // year-to-date column.
    return shortDate(yearStart) + QStringLiteral(" - ") + shortDate(endDate);
}

QVector<AccountFigures> accountFigures(Database &db, const QString &period)
{
    // The inner join drops balance rows whose account is missing from the chart; rows come in
    // account code order.
    SqlResult r = db.exec(QStringLiteral(R"(SELECT b."AccountCode", c."AccountName", c."Type", b."CurrentBal", b."YTDBal")"
                                         R"( FROM "ACBal" b JOIN "acchart" c ON c."AccountCode" = b."AccountCode")"
                                         R"( WHERE b."Period" = ? ORDER BY b."AccountCode")"),
                          {period});
    QVector<AccountFigures> out;
    while (r.next())
        out.append({r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                    {storedMoney(r.value(3)), storedMoney(r.value(4))}});
    return out;
}

Section section(const QVector<AccountFigures> &accounts, const AccountTest &belongs, Sign sign)
{
    Section s;
    // Each account is copied, so negating it here leaves the caller's list untouched.
    for (AccountFigures a : accounts) {
        if (!belongs(a))
            continue;
        if (sign == Sign::Negated)
            a.amounts = -a.amounts;
        // The total takes the already signed amounts of every matching account, including all-zero
        // ones; only accounts with a nonzero movement or year-to-date balance are listed.
        s.total += a.amounts;
        if (!a.amounts.period.isZero() || !a.amounts.ytd.isZero())
            s.listed << a;
    }
    return s;
}

AccountTest typeBetween(const QString &first, const QString &last)
{
    // The comparison is on strings, not numbers: "52" lies between "50" and "54", but so would
    // "500".
    return [first, last](const AccountFigures &a) { return first <= a.type && a.type <= last; };
}

StockValues stockValues(Database &db, const StatementPeriod &period, const StockAccounts &accounts)
{
    StockValues v;
    v.opening.ytd = yearToDateBalance(db, accounts.opening, period.period);
    // In period "01" the period's opening stock equals the year's opening stock (Costing1). For
    // example, in "04" it is StockClosing1's year-to-date balance in "03".
    v.opening.period = period.period == QLatin1String("01") ? v.opening.ytd
                                                            : yearToDateBalance(db, accounts.closing, period.previous);
    // One closing value serves both columns, since it is the stock at the period's end either way.
    v.closing = yearToDateBalance(db, accounts.closing, period.period);
    return v;
}

ProfitFigures profitFigures(const QVector<AccountFigures> &accounts, const StockValues &stock)
{
    ProfitFigures f;
    // Income is stored as credits (negative), so negating shows it positive; costs and expenses
    // keep their debit sign.
    f.income = section(accounts, typeBetween(QStringLiteral("50"), QStringLiteral("54")), Sign::Negated);
    f.otherIncome = section(accounts, typeBetween(QStringLiteral("55"), QStringLiteral("59")), Sign::Negated);
    f.costOfSales = section(accounts, typeBetween(QStringLiteral("60"), QStringLiteral("69")), Sign::AsStored);
    f.salesExpenses = section(accounts, typeBetween(QStringLiteral("70"), QStringLiteral("79")), Sign::AsStored);
    f.managementExpenses = section(accounts, typeBetween(QStringLiteral("80"), QStringLiteral("89")), Sign::AsStored);
    f.otherExpenses = section(accounts, typeBetween(QStringLiteral("90"), QStringLiteral("99")), Sign::AsStored);
    f.stock = stock;
    // Worked example: cost 1000/5000, opening stock 200/300 and closing stock 250 give a net cost
    // of 950 for the period and 5050 for the year.
    f.netCostOfSales = f.costOfSales.total + stock.opening - Amounts{stock.closing, stock.closing};
    // Continuing the example, income of 3000/9000 gives a gross profit of 2050/3950; other income
    // and expenses then follow in the order of the header formula.
    f.grossProfit = f.income.total - f.netCostOfSales;
    f.withOtherIncome = f.otherIncome.total + f.grossProfit;
    f.netProfit = f.withOtherIncome - f.salesExpenses.total - f.managementExpenses.total - f.otherExpenses.total;
    return f;
}
