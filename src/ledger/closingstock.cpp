// Setting the closing stock value of a period (see closingstock.h).
#include "ledger/closingstock.h"

#include "ledger/controlaccounts.h"
#include "ledger/periods.h"
#include "books/balanceposting.h"
#include "store/cachedapply.h"
#include "store/database.h"
#include "books/masterdata.h"
#include "store/session.h"

#include <stdexcept>

namespace closingstock {

QString proposedPeriod(const QList<periods::Period> &periods, const Session &session)
{
    for (const periods::Period &p : periods)
        if (p.startDate <= session.today && session.today <= p.endDate)
            return p.period;
    return periods.isEmpty() ? QString() : periods.last().period;
}

QString account(Database &db)
{
    for (const controlaccounts::Assignment &a : controlaccounts::read(db))
        if (a.field == QLatin1String("StockClosing1"))
            return a.code;
    return {};
}

Money computedValue(Database &db, const QString &account, const QString &period)
{
    SqlResult r = db.exec(
        QStringLiteral(R"(SELECT SUM("CurrentBal") FROM "ACBal" WHERE "AccountCode" = ? AND "Period" <= ?)"),
        {account, period});
    return r.next() ? Money::fromUnits(r.value(0).toLongLong()) : Money();
}

Money storedValue(Database &db, const QString &account, const QString &period)
{
    SqlResult r = db.exec(QStringLiteral(R"(SELECT "YTDBal" FROM "ACBal" WHERE "AccountCode" = ? AND "Period" = ?)"),
                          {account, period});
    return r.next() ? Money::fromUnits(r.value(0).toLongLong()) : Money();
}

Money setValue(MasterData &md, const QString &period, Money value)
{
    Database &db = md.database();
    const QString code = account(db);
    if (code.isEmpty())
        throw std::invalid_argument("no closing stock account is set among the control accounts");
    bool known = false;
    for (const periods::Period &p : periods::list(db))
        known = known || p.period == period;
    if (!known)
        throw std::invalid_argument("no such period: " + period.toStdString());

    const Money difference = value - computedValue(db, code, period);
    if (difference == Money())
        return difference;
    // Balance posting moves exactly what the value stands for: the period's movement, the
    // year-to-date balances from the period on and the chart's running balance; an account
    // missing from the chart (the only one not moved) is passed over, as the value stands alone.
    const QVector<Dataset *> written{&md.taACBal(), &md.taACChartCurBal()};
    try {
        md.balancePosting().post(code, period, difference, BalancePosting::Kind::Reversal);
        CachedApply::apply(db, written);
    } catch (...) {
        CachedApply::cancel(written);
        throw;
    }
    return difference;
}

} // namespace closingstock
