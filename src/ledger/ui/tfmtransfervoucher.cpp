#include "ledger/ui/tfmtransfervoucher.h"

#include "books/masterdata.h"
#include "books/openitemrules.h"
#include "ledger/ui/vouchergrid.h"
#include "ledger/voucherentry.h"
#include "shell/ui/uitexts.h"
#include "store/ui/dbcontrols.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const QVector<GridColumn> columns = {
    {QStringLiteral("AccountCode"), uiKey(u"Voucher.AccountCode")},
    {QStringLiteral("AccountName"), uiKey(u"Voucher.AccountName"), true},
    {QStringLiteral("Dr"), uiKey(u"Voucher.Debit")},
    {QStringLiteral("Cr"), uiKey(u"Voucher.Credit")},
    {QStringLiteral("Remark"), uiKey(u"Voucher.Remark")},
};

DbEdit *total(Dataset &header, const QString &field, QWidget *parent)
{
    auto *box = new DbEdit(header, field, parent);
    box->binding.setAlwaysReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

} // namespace

TfmTransferVoucher::TfmTransferVoucher(ShellServices services, QWidget *parent)
    : TfmVoucher(services, VoucherKind::Transfer, 10000, columns, parent), m_lineDetails(services, this)
{
    setObjectName(QStringLiteral("fmTransferVoucher"));
    m_s.masterData->setLineDetailsDialog([this](Dataset &, LineRole role) { return m_lineDetails.show(role); });
    connect(m_grid, &VoucherGrid::lineDetailsRequested, this, &TfmTransferVoucher::showLineDetails);
    m_s.texts.caption(u"TfmTransferVoucher.Caption", this);
    Dataset &h = m_entry->header();
    auto *memo = new DbMemo(h, QStringLiteral("Memo"), this);
    memo->setFixedHeight(fontMetrics().lineSpacing() * 3 + 12);
    enterMovesOn(memo);

    auto *top = new QGridLayout;
    top->addWidget(labelled(uiKey(u"Voucher.VoucherNo"), numberRow()), 0, 0);
    top->addWidget(labelled(uiKey(u"Voucher.Date"), m_date), 0, 1);
    top->addWidget(labelled(uiKey(u"Voucher.Period"), m_period), 0, 2);
    top->setColumnStretch(3, 1);
    top->addWidget(labelled(uiKey(u"Voucher.Remark"), memo), 1, 0, 1, 4);

    auto *totals = new QHBoxLayout;
    totals->addStretch(1);
    totals->addWidget(labelled(uiKey(u"Voucher.TotalDebit"), total(h, QStringLiteral("TotalDr"), this)));
    totals->addWidget(labelled(uiKey(u"Voucher.TotalCredit"), total(h, QStringLiteral("TotalCr"), this)));
    totals->addWidget(labelled(uiKey(u"Voucher.Balance"), m_balance));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(totals);
    layout->addLayout(commandRow());
    setTabOrder(m_number, m_date);
    setTabOrder(m_date, memo);
    setTabOrder(memo, m_grid);
    resize(900, 560);
}

TfmTransferVoucher::~TfmTransferVoucher()
{
    m_s.masterData->setLineDetailsDialog({});
}

// The dialog of the line's role, a side needing an amount above zero. A voucher only viewed is
// judged by the control accounts as they are now.
void TfmTransferVoucher::showLineDetails()
{
    m_grid->commitOpenEditor();
    OpenItemRules &rules = m_s.masterData->openItemRules();
    if (!m_entry->isEditing())
        rules.forgetControlAccounts();
    const Dataset &l = m_entry->lines();
    m_lineDetails.show(rules.roleOf(l.string(u"AccountCode"), l.money(u"Dr"), l.money(u"Cr")));
}
