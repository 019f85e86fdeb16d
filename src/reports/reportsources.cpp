// Single-record reads for report headings and stock figures.
#include "reports/reportsources.h"

#include "base/dates.h"
#include "store/database.h"

Money storedMoney(const QVariant &stored)
{
    // QVariant::toLongLong gives 0 for a null or empty value, which is how an empty field becomes
    // zero; the stored integer is taken as money units.
    return Money::fromUnits(stored.toLongLong());
}

CompanyHeading companyHeading(Database &db)
{
    // Only the company with the lowest CoCode is read; with no company row, both name and currency
    // are empty.
    SqlResult r = db.exec(QStringLiteral(R"(SELECT "EName", "CurCode" FROM "company" ORDER BY "CoCode" LIMIT 1)"));
    if (!r.next())
        return {};
    return {r.value(0).toString(), r.value(1).toString()};
}

StockAccounts stockAccounts(Database &db)
{
    // Only the first AcDef row by ID counts; with no row, both codes are empty.
    SqlResult r = db.exec(QStringLiteral(R"(SELECT "StockClosing1", "Costing1" FROM "AcDef" ORDER BY "ID" LIMIT 1)"));
    if (!r.next())
        return {};
    return {r.value(0).toString(), r.value(1).toString()};
}

std::optional<PeriodDates> periodDates(Database &db, const QString &period)
{
    // With no row the result is nullopt; with a row, both dates are parsed from their ISO text.
    SqlResult r = db.exec(QStringLiteral(R"(SELECT "StartDate", "EndDate" FROM "period" WHERE "Period" = ?)"), {period});
    if (!r.next())
        return std::nullopt;
    return PeriodDates{period, dateFromIso(r.value(0).toString()), dateFromIso(r.value(1).toString())};
}

Money yearToDateBalance(Database &db, const QString &account, const QString &period)
{
    SqlResult r = db.exec(QStringLiteral(R"(SELECT "YTDBal" FROM "ACBal" WHERE "AccountCode" = ? AND "Period" = ?)"),
                          {account, period});
    // A missing balance row gives Money(), zero.
    return r.next() ? storedMoney(r.value(0)) : Money();
}
