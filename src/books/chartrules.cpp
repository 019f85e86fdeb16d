#include "books/chartrules.h"

#include "ledger/periods.h"
#include "books/recordstamp.h"
#include "store/database.h"
#include "books/masterdata.h"
#include "store/session.h"

ChartRules::ChartRules(MasterData &md) : m_md(md)
{
    Dataset &chart = m_md.taACChart();
    Session &session = m_md.session();

    chart.onNewRecord = [this](Dataset &a) {
        a.setMoney(u"Opening", {});
        a.setMoney(u"CurrentBal", {});
        m_rememberedOpening = m_openingBefore = Money();
    };
    chart.beforeEdit = [this](Dataset &a) { m_rememberedOpening = m_openingBefore = a.money(u"Opening"); };
    chart.afterInsert = [&session](Dataset &a) { stampRecord(a, session); };
    chart.afterEdit = [&session](Dataset &a) { stampRecord(a, session); };
    chart.setFieldChange(QStringLiteral("Opening"), [this](Dataset &a) {
        const Money opening = a.money(u"Opening");
        const Money change = opening - m_openingBefore;
        m_openingBefore = opening;
        a.setMoney(u"CurrentBal", a.money(u"CurrentBal") + change);
    });
    chart.beforePost = [this](Dataset &a) { beforePost(a); };
    chart.afterPost = [this](Dataset &) { m_rememberedOpening = m_openingBefore = Money(); };
    chart.beforeDelete = [this](Dataset &a) {
        Database &db = m_md.database();
        const TableDef &t = db.table(u"ACBal.db");
        db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                    .arg(Database::quote(t.sqlName), Database::quote(QStringLiteral("AccountCode"))),
                {a.string(u"AccountCode")});
    };
}

// Before an account is posted: a new account gets its balance rows "00" up to the period count;
// then the opening row holds the opening balance, and every period's year-to-date balance moves
// by the change of the opening since the account went into edit.
void ChartRules::beforePost(Dataset &account)
{
    const QString code = account.string(u"AccountCode");
    if (account.state() == DatasetState::Insert) {
        // Checked before any balance row is written: appending rows for a code already in the
        // chart would rewrite the balances of that account and then fail on the chart's key.
        if (!m_md.taACChartCurBal().lookup({QStringLiteral("AccountCode")}, {code}, QStringLiteral("AccountCode"))
                 .isNull())
            throw DbError(DbError::Kind::DuplicateKey,
                          QStringLiteral("Key violation: account %1 is already in the chart.").arg(code));
        appendBalanceRows(code);
    }
    const Money opening = account.money(u"Opening");
    Dataset &rows = m_md.taACChartBal();
    for (bool ok = rows.first(); ok; ok = rows.next()) {
        rows.edit();
        if (rows.string(u"Period") == QLatin1String("00")) {
            rows.setMoney(u"CurrentBal", opening);
            rows.setMoney(u"YTDBal", opening);
        } else {
            rows.setMoney(u"YTDBal", rows.money(u"YTDBal") + opening - m_rememberedOpening);
        }
        rows.post();
    }
}

void ChartRules::appendBalanceRows(const QString &account)
{
    Dataset &rows = m_md.taACChartBal();
    const QStringList periods = QStringList{QStringLiteral("00")} + periods::periodCodes(m_md.session().periodCount);
    for (const QString &period : periods) {
        rows.append();
        rows.setValue(u"AccountCode", account);
        rows.setValue(u"Period", period);
        for (const char16_t *amount : {u"Budget", u"LastYear", u"CurrentBal", u"YTDBal"})
            rows.setMoney(amount, {});
        rows.post();
    }
}
