#include "books/openingbalancerule.h"

#include "store/dataset.h"

OpeningBalanceRule::OpeningBalanceRule(Dataset &party)
{
    // A new record starts from zero, also after an edit that was cancelled.
    party.onNewRecord = [this](Dataset &) { m_remembered = Money(); };
    party.beforeEdit = [this](Dataset &p) { m_remembered = p.money(u"OpeningBal"); };
    party.setFieldChange(QStringLiteral("OpeningBal"), [this](Dataset &p) {
        const Money opening = p.money(u"OpeningBal");
        const Money change = opening - m_remembered;
        m_remembered = opening;
        p.setMoney(u"CurrentBal", p.money(u"CurrentBal") + change);
    });
    party.afterPost = [this](Dataset &) { m_remembered = Money(); };
}
