#include "receivables/ui/tfmpartyopening.h"

#include "receivables/partyentry.h"
#include "receivables/ui/openinggrid.h"
#include "receivables/ui/referencedropdown.h"
#include "shell/ui/uitexts.h"
#include "store/ui/windowcontrols.h"

#include <QHeaderView>
#include <QPushButton>

TfmPartyOpening::TfmPartyOpening(ShellServices services, PartyEntry &entry, QWidget *parent)
    : QDialog(parent), m_s(services)
{
    const bool customer = entry.file().kind == PartyKind::Customer;
    setObjectName(QString::fromLatin1(customer ? "fmClientOpening" : "fmVendorOpening"));
    m_s.texts.caption(customer ? uiKey(u"TfmClientOpening.Caption") : uiKey(u"TfmVendorOpening.Caption"), this);

    QList<LookupEntry> currencies;
    for (const QStringList &c :
         DbReferenceDropDown::tableRows(m_s.db, u"currency.db", {QStringLiteral("CurCode"), QStringLiteral("EName")}))
        currencies << LookupEntry{c.value(0), c.value(1)};
    const QVector<GridColumn> columns{
        {QStringLiteral("InvoiceNo"), customer ? uiKey(u"TfmParty.InvoiceNo") : uiKey(u"TfmVendorOpening.InvoiceNo"), false, {}},
        {QStringLiteral("InvoiceDate"), uiKey(u"TfmParty.InvoiceDate"), false, {}},
        {QStringLiteral("DueDate"), uiKey(u"TfmParty.DueDate"), false, {}},
        {QStringLiteral("CurCode"), uiKey(u"TfmParty.Cur"), false, {}},
        {QStringLiteral("CurRate"), uiKey(u"TfmParty.CurRate"), false, QStringLiteral("##0.0000")},
        {QStringLiteral("ForeignItemTotal"), uiKey(u"TfmParty.ForeignItemTotal"), false, {}},
        {QStringLiteral("ForPaid"), uiKey(u"TfmParty.ForPaid"), false, {}},
        {QStringLiteral("Balance"), uiKey(u"TfmParty.Balance"), true, {}},
    };
    m_grid = new OpeningGrid(entry.openOpenings(), columns, [this](const QString &key) { return m_s.texts.text(key); },
                             currencies, m_s.prompter, this);
    m_grid->setObjectName(QStringLiteral("wwDBGrid1"));
    m_s.texts.hint(u"TfmPartyOpening.Grid.Hint", m_grid);
    connect(&m_s.texts, &UiTexts::languageChanged, &m_grid->records(), &DatasetGridModel::retranslate);

    auto *exit = commandButton("BitBtnExit", this);
    m_s.texts.caption(u"TfmPartyOpening.BitBtnExit", exit);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    gridWindowLayout(this, m_grid, exit);
    resize(m_grid->horizontalHeader()->length() + 40, 360);
}

void TfmPartyOpening::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    m_grid->setFocus(); // typing starts the first invoice
}

void TfmPartyOpening::done(int result)
{
    if (!m_grid->settle())
        return; // the refused row stays for correction
    QDialog::done(result);
}
