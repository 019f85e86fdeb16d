#include "ledger/ui/tfmcontrolac.h"

#include "ledger/ui/accountdropdown.h"
#include "shell/rights.h"
#include "shell/ui/uitexts.h"
#include "store/ui/windowcontrols.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int ControlAccountsFunction = 28200;

// The caption of each box, in the order the core lists the fields.
struct Caption {
    QString field;
    QString key;
};

const QList<Caption> &captions()
{
    static const QList<Caption> list{
        {QStringLiteral("Sale"), uiKey(u"TfmControlAC.Sale")},
        {QStringLiteral("SaleDiscount"), uiKey(u"TfmControlAC.SaleDiscount")},
        {QStringLiteral("SaleDeposit"), uiKey(u"TfmControlAC.SaleDeposit")},
        {QStringLiteral("RemarkSale"), uiKey(u"TfmControlAC.RemarkSale")},
        {QStringLiteral("SalesReturn"), uiKey(u"TfmControlAC.SalesReturn")},
        {QStringLiteral("SalesTax"), uiKey(u"TfmControlAC.SalesTax")},
        {QStringLiteral("AR"), uiKey(u"TfmControlAC.AR")},
        {QStringLiteral("Purchase"), uiKey(u"TfmControlAC.Purchase")},
        {QStringLiteral("PurchaseDeposit"), uiKey(u"TfmControlAC.PurchaseDeposit")},
        {QStringLiteral("PurchaseDiscount"), uiKey(u"TfmControlAC.PurchaseDiscount")},
        {QStringLiteral("RemarkPurchase"), uiKey(u"TfmControlAC.RemarkPurchase")},
        {QStringLiteral("PurchaseReturn"), uiKey(u"TfmControlAC.PurchaseReturn")},
        {QStringLiteral("PurchaseTax"), uiKey(u"TfmControlAC.PurchaseTax")},
        {QStringLiteral("AP"), uiKey(u"TfmControlAC.AP")},
        {QStringLiteral("RetainedEarning"), uiKey(u"TfmControlAC.RetainedEarning")},
        {QStringLiteral("StockClosing1"), uiKey(u"TfmControlAC.StockClosing1")},
        {QStringLiteral("Costing1"), uiKey(u"TfmControlAC.Costing1")},
        {QStringLiteral("Exchange"), uiKey(u"TfmControlAC.Exchange")},
        {QStringLiteral("BankReceipt"), uiKey(u"TfmControlAC.BankReceipt")},
        {QStringLiteral("BankPay"), uiKey(u"TfmControlAC.BankPay")},
    };
    return list;
}

QString captionKey(const QString &field)
{
    for (const Caption &c : captions())
        if (c.field == field)
            return c.key;
    return {};
}

} // namespace

TfmControlAC::TfmControlAC(ShellServices services, QWidget *parent)
    : QDialog(parent), m_s(services), m_stored(controlaccounts::read(services.db))
{
    setObjectName(QStringLiteral("fmControlAC"));
    m_s.texts.caption(u"TfmControlAC.Caption", this);

    const QList<AccountDropDown::Account> chart = AccountDropDown::chart(m_s.db);
    auto *fields = new QGridLayout;
    const int perColumn = int(m_stored.size() + 1) / 2;
    for (int i = 0; i < m_stored.size(); ++i) {
        const QString field = m_stored[i].field;
        auto *box = new AccountDropDown(chart, this);
        box->setObjectName(field);
        box->setCode(m_stored[i].code);
        m_s.texts.hint(u"TfmControlAC.Box.Hint", box);
        connect(box, &AccountDropDown::chosen, this, [this, box, field] { boxChosen(box, field); });
        auto *label = new QLabel(this);
        label->setBuddy(box);
        m_s.texts.caption(captionKey(field), label);
        const int row = i % perColumn, column = (i / perColumn) * 2;
        fields->addWidget(label, row, column);
        fields->addWidget(box, row, column + 1);
        m_boxes.append(box);
    }
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);
    fields->setColumnMinimumWidth(2, 150);

    QPushButton *save = commandButton("BitBtnSave", this);
    QPushButton *cancel = commandButton("BitBtnCancel", this);
    m_s.texts.caption(u"TfmControlAC.BitBtnSave", save);
    m_s.texts.caption(u"TfmControlAC.BitBtnCancel", cancel);
    connect(save, &QPushButton::clicked, this, &TfmControlAC::BitBtnSaveClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *commands = new QHBoxLayout;
    commands->addStretch(1);
    commands->addWidget(save);
    commands->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(commands);
}

AccountDropDown *TfmControlAC::box(const QString &field) const
{
    return findChild<AccountDropDown *>(controlaccounts::fieldName(field));
}

void TfmControlAC::boxChosen(AccountDropDown *box, const QString &field)
{
    if (m_editing)
        return;
    // The first change puts the record into edit, which the Edit right guards.
    if (!rightsGate(m_s.db, m_s.session, m_s.prompter, ControlAccountsFunction, Right::Edit)) {
        for (const controlaccounts::Assignment &a : m_stored)
            if (a.field == field)
                box->setCode(a.code);
        return;
    }
    m_editing = true;
}

void TfmControlAC::BitBtnSaveClick()
{
    // Only what was changed here is written: another workstation may have set the others meanwhile.
    QList<controlaccounts::Assignment> changed;
    for (int i = 0; i < m_boxes.size(); ++i)
        if (m_boxes[i]->code() != m_stored[i].code)
            changed.append({m_stored[i].field, m_boxes[i]->code()});
    if (!changed.isEmpty() && !controlaccounts::write(*m_s.masterData, changed))
        return;
    accept();
}
