// What the ledger reports read besides their own rows: the company heading, the stock control
// accounts, a period's dates and single balances. Reports only read; none of this writes.
#pragma once

#include "base/money.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

class Database;

struct CompanyHeading {
    QString name;     // EName
    QString currency; // CurCode
};
[[nodiscard]] CompanyHeading companyHeading(Database &db);

// The stock control accounts of AcDef.db; empty when not set.
struct StockAccounts {
    QString closing; // StockClosing1, "Closing Stock"
    QString opening; // Costing1, "Opening Stock"
};
[[nodiscard]] StockAccounts stockAccounts(Database &db);

struct PeriodDates {
    QString period;
    QDate startDate;
    QDate endDate;
};
// The period's row of period.db; nullopt when the year has no such period.
[[nodiscard]] std::optional<PeriodDates> periodDates(Database &db, const QString &period);

// The year-to-date balance of an account at the end of a period; zero when there is no row.
[[nodiscard]] Money yearToDateBalance(Database &db, const QString &account, const QString &period);

// Money as stored (integer units); an empty field is zero.
[[nodiscard]] Money storedMoney(const QVariant &stored);
