#include "ledger/ui/tfmcashvoucher.h"

#include "ledger/ui/vouchergrid.h"
#include "ledger/voucherentry.h"
#include "ledger/voucherlist.h"
#include "shell/ui/uitexts.h"
#include "store/ui/codelookup.h"
#include "store/ui/dbcontrols.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Income lines credit their accounts, expense lines debit them.
QVector<GridColumn> columnsOf(VoucherKind kind)
{
    const bool income = kind == VoucherKind::Income;
    return {{QStringLiteral("AccountCode"), uiKey(u"Voucher.AccountCode")},
            {QStringLiteral("AccountName"), uiKey(u"Voucher.AccountName"), true},
            {voucherLayout(kind).lineEntered, income ? uiKey(u"Voucher.Credit") : uiKey(u"Voucher.Debit")},
            {QStringLiteral("Remark"), uiKey(u"Voucher.Remark")}};
}

DbEdit *shown(Dataset &header, const QString &field, QWidget *parent)
{
    auto *box = new DbEdit(header, field, parent);
    box->binding.setAlwaysReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

} // namespace

TfmCashVoucher::TfmCashVoucher(ShellServices services, VoucherKind kind, QWidget *parent)
    : TfmVoucher(services, kind, kind == VoucherKind::Income ? 10100 : 10200, columnsOf(kind), parent)
{
    const bool income = kind == VoucherKind::Income;
    Dataset &h = m_entry->header();
    m_account = new DbCodeLookup(h, QStringLiteral("AccountCode"), this);
    reloadAccounts();
    m_account->setMinimumWidth(fontMetrics().horizontalAdvance(u'8') * 12 + 40);
    auto *name = shown(h, QStringLiteral("AccountName"), this);
    auto *cheque = new DbEdit(h, QStringLiteral("ChequeNo"), this);
    m_amount = new DbEdit(h, m_layout.headerEntered, this);
    m_amount->setObjectName(QStringLiteral("Amount"));
    auto *remark = new DbEdit(h, QStringLiteral("Remark"), this);
    for (QWidget *w : std::initializer_list<QWidget *>{m_account, cheque, m_amount, remark})
        enterMovesOn(w);

    auto *top = new QGridLayout;
    top->addWidget(labelled(uiKey(u"Voucher.VoucherNo"), numberRow()), 0, 0);
    top->addWidget(labelled(uiKey(u"Voucher.Date"), m_date), 0, 1);
    top->addWidget(labelled(uiKey(u"Voucher.Period"), m_period), 0, 2);
    top->addWidget(labelled(uiKey(u"Voucher.AccountCode"), m_account), 1, 0);
    top->addWidget(name, 1, 1, 1, 2);
    top->addWidget(labelled(uiKey(u"Voucher.ChequeNo"), cheque), 2, 0);
    top->addWidget(labelled(income ? uiKey(u"Voucher.DebitAmount") : uiKey(u"Voucher.CreditAmount"), m_amount), 2, 1);
    top->setColumnStretch(3, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(labelled(uiKey(u"Voucher.Remark"), remark), 2);
    bottom->addWidget(labelled(income ? uiKey(u"Voucher.TotalCredit") : uiKey(u"Voucher.TotalDebit"),
                               shown(h, m_layout.lineSide, this)), 1);
    bottom->addWidget(labelled(uiKey(u"Voucher.Balance"), m_balance), 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);
    layout->addLayout(commandRow());
    setTabOrder(m_number, m_date);
    setTabOrder(m_date, m_account);
    setTabOrder(m_account, cheque);
    setTabOrder(cheque, m_amount);
    setTabOrder(m_amount, m_grid);
    setTabOrder(m_grid, remark);
    resize(900, 560);
}

QWidget *TfmCashVoucher::missingForLines()
{
    const Dataset &h = m_entry->header();
    if (h.string(u"Period").isEmpty())
        return TfmVoucher::missingForLines();
    if (h.string(u"AccountCode").isEmpty())
        return m_account;
    return h.money(m_layout.headerEntered).isZero() ? m_amount : nullptr;
}

void TfmCashVoucher::reloadAccounts()
{
    TfmVoucher::reloadAccounts();
    QList<LookupEntry> banks;
    for (const AccountChoice &a : accountChoices(m_s.db, true))
        banks << LookupEntry{a.code, a.name};
    m_account->setEntries(banks);
}

TfmIncomeVoucher::TfmIncomeVoucher(ShellServices services, QWidget *parent)
    : TfmCashVoucher(services, VoucherKind::Income, parent)
{
    setObjectName(QStringLiteral("fmIncomeVoucher"));
    m_s.texts.caption(u"TfmIncomeVoucher.Caption", this);
}

TfmExpensesVoucher::TfmExpensesVoucher(ShellServices services, QWidget *parent)
    : TfmCashVoucher(services, VoucherKind::Expense, parent)
{
    setObjectName(QStringLiteral("fmExpensesVoucher"));
    m_s.texts.caption(u"TfmExpensesVoucher.Caption", this);
}
