#include "books/balanceposting.h"

#include "books/chartaccounts.h"
#include "books/recordstamp.h"
#include "store/database.h"
#include "store/dataset.h"
#include "store/fieldvalue.h"
#include "store/prompter.h"
#include "store/session.h"

BalancePosting::BalancePosting(Dataset &acBal, Dataset &chartCurBal, Prompter &prompter, const Session &session)
    : m_bal(acBal), m_chart(chartCurBal), m_prompter(prompter), m_session(session),
      m_balAccount(acBal.table().fieldIndex(u"AccountCode")), m_balPeriod(acBal.table().fieldIndex(u"Period")),
      m_balCurrent(acBal.table().fieldIndex(u"CurrentBal")), m_balYtd(acBal.table().fieldIndex(u"YTDBal")),
      m_chartAccount(chartCurBal.table().fieldIndex(u"AccountCode")),
      m_chartCurrent(chartCurBal.table().fieldIndex(u"CurrentBal"))
{
    m_bal.setPendingChanges({[this](Database &db) { writeBalances(db); }, [this] { drop(); },
                             [this](FieldValues &row) { showInBalanceRow(row); }});
    m_chart.setPendingChanges({[this](Database &db) { writeChart(db); }, [this] { drop(); },
                               [this](FieldValues &row) { showInChartRow(row); }});
}

BalancePosting::~BalancePosting()
{
    m_bal.setPendingChanges({});
    m_chart.setPendingChanges({});
}

void BalancePosting::post(const QString &account, const QString &period, Money amount, Kind kind)
{
    m_periods[{account, period}] += amount;
    m_bal.pendingChanged();
    if (inChart(account)) {
        m_accounts[account] += amount;
        m_chart.pendingChanged();
    } else if (kind == Kind::Posting) {
        m_prompter.show(Message::plain(QStringLiteral("Can not find Account Code: ") + account));
    }
}

bool BalancePosting::inChart(const QString &account)
{
    auto it = m_known.find(account);
    if (it == m_known.end())
        it = m_known.insert(account, chartAccount(m_chart.database(), account) != ChartAccount::Missing);
    return *it;
}

void BalancePosting::drop()
{
    m_periods.clear();
    m_accounts.clear();
    m_known.clear();
}

// Per account and period: the period row's movement and year to date, then the year to date of
// the later rows. A missing period row is added first, carrying the year to date of the row
// before it (the write lock is held, so no other workstation adds it meanwhile).
void BalancePosting::writeBalances(Database &db)
{
    const TableDef &t = m_bal.table();
    const QString account = t.fields[m_balAccount].quoted, period = t.fields[m_balPeriod].quoted,
                  current = t.fields[m_balCurrent].quoted, ytd = t.fields[m_balYtd].quoted;
    const QString &periodRow = db.madeSql(t, "balance of the period", 0, [&] {
        return QStringLiteral("UPDATE %1 SET %2 = %2 + ?, %3 = %3 + ? WHERE %4 = ? AND %5 = ?")
            .arg(t.quotedName, current, ytd, account, period);
    });
    const QString &laterRows = db.madeSql(t, "year to date of later periods", 0, [&] {
        return QStringLiteral("UPDATE %1 SET %2 = %2 + ? WHERE %3 = ? AND %4 > ?").arg(t.quotedName, ytd, account, period);
    });
    const QString &addRow = db.madeSql(t, "balance row added", 0, [&] {
        return QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %7, %6) SELECT ?, ?, 0, 0, ?, ? + COALESCE("
                              "(SELECT %6 FROM %1 WHERE %2 = ? AND %3 < ? ORDER BY %3 DESC LIMIT 1), 0)")
            .arg(t.quotedName, account, period, t.field(u"Budget").quoted, t.field(u"LastYear").quoted, ytd, current);
    });
    for (const auto &[key, amount] : m_periods) {
        const auto &[code, p] = key;
        const qlonglong units = amount.units();
        if (db.exec(periodRow, {units, units, code, p}).numRowsAffected() == 0)
            db.exec(addRow, {code, p, units, units, code, p});
        if (units != 0)
            db.exec(laterRows, {units, code, p});
    }
}

void BalancePosting::writeChart(Database &db)
{
    const TableDef &t = m_chart.table();
    const QString &sql = db.madeSql(t, "running balance", 0, [&] {
        return QStringLiteral("UPDATE %1 SET %2 = %2 + ?, %3 = ?, %4 = ? WHERE %5 = ?")
            .arg(t.quotedName, t.fields[m_chartCurrent].quoted, t.field(u"ModifiedBy").quoted,
                 t.field(u"ModifiedDate").quoted, t.fields[m_chartAccount].quoted);
    });
    const QVariant stamp = fieldvalue::toStored(t.field(u"ModifiedDate"), stampMoment(m_session));
    for (auto it = m_accounts.cbegin(); it != m_accounts.cend(); ++it)
        if (!it->isZero())
            db.exec(sql, {qlonglong(it->units()), m_session.currentUserId, stamp, it.key()});
}

void BalancePosting::showInBalanceRow(FieldValues &row) const
{
    if (m_periods.empty())
        return;
    const QString account = row[m_balAccount].toString(), period = row[m_balPeriod].toString();
    Money movement, toDate;
    for (auto it = m_periods.lower_bound({account, QString()}); it != m_periods.end() && it->first.first == account &&
                                                                 it->first.second <= period;
         ++it) {
        toDate += it->second;
        if (it->first.second == period)
            movement = it->second;
    }
    if (!movement.isZero())
        row[m_balCurrent] = QVariant::fromValue(row[m_balCurrent].value<Money>() + movement);
    if (!toDate.isZero())
        row[m_balYtd] = QVariant::fromValue(row[m_balYtd].value<Money>() + toDate);
}

void BalancePosting::showInChartRow(FieldValues &row) const
{
    if (const auto it = m_accounts.constFind(row[m_chartAccount].toString()); it != m_accounts.cend() && !it->isZero())
        row[m_chartCurrent] = QVariant::fromValue(row[m_chartCurrent].value<Money>() + *it);
}
