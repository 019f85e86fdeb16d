#include "books/balanceposting.h"

#include "store/dataset.h"
#include "store/prompter.h"

BalancePosting::BalancePosting(Dataset &acBal, Dataset &chartCurBal, Prompter &prompter)
    : m_bal(acBal), m_chart(chartCurBal), m_prompter(prompter)
{
}

void BalancePosting::post(const QString &account, const QString &period, Money amount, Kind kind)
{
    if (!m_bal.findKey({account, period}))
        appendRow(account, period);

    m_bal.edit();
    m_bal.setMoney(u"CurrentBal", m_bal.money(u"CurrentBal") + amount);
    m_bal.post();
    do {
        m_bal.edit();
        m_bal.setMoney(u"YTDBal", m_bal.money(u"YTDBal") + amount);
        m_bal.post();
    } while (m_bal.next() && m_bal.string(u"AccountCode") == account);

    if (m_chart.findKey({account})) {
        m_chart.edit();
        m_chart.setMoney(u"CurrentBal", m_chart.money(u"CurrentBal") + amount);
        m_chart.post();
    } else if (kind == Kind::Posting) {
        m_prompter.show(Message::plain(QStringLiteral("Can not find Account Code: ") + account));
    }
}

// The year-to-date balance at the end of the account's last row before the period: what a new
// row holds before anything is posted to it. A row starting from zero would leave its year to
// date short of the opening balance and the earlier movements.
Money BalancePosting::balanceBefore(const QString &account, const QString &period)
{
    if (m_bal.findNearest({account, period})) {
        if (!m_bal.prior())
            return {};
    } else if (m_bal.isEmpty()) {
        return {};
    }
    return m_bal.string(u"AccountCode") == account ? m_bal.money(u"YTDBal") : Money();
}

void BalancePosting::appendRow(const QString &account, const QString &period)
{
    const Money ytd = balanceBefore(account, period);
    m_bal.append();
    m_bal.setValue(u"AccountCode", account);
    m_bal.setValue(u"Period", period);
    m_bal.setMoney(u"Budget", {});
    m_bal.setMoney(u"LastYear", {});
    m_bal.setMoney(u"CurrentBal", {});
    m_bal.setMoney(u"YTDBal", ytd);
    m_bal.post();
}
