#include "receivables/ui/tfmcurrency.h"

#include "books/masterdata.h"
#include "receivables/currencies.h"
#include "shell/ui/uitexts.h"
#include "store/ui/codelookup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

TfmCurrency::TfmCurrency(ShellServices services, QWidget *parent)
    : ReferenceGridForm(services, referencefiles::GridFile::Currencies, "TfmCurrency", parent,
                        {{QStringLiteral("CurRate"), QStringLiteral("###,###,##0.0000")}})
{
    useTable(m_s.masterData->taCompany());
    m_mayNotSetLocal = currencies::ensureLocalCurrency(*m_s.masterData) == referencefiles::Outcome::Refused;

    auto *label = new QLabel(this);
    m_s.texts.caption(u"TfmCurrency.LocalCurrency", label);
    m_local = new CodeLookupBox(this);
    m_local->setObjectName(QStringLiteral("CurCode"));
    label->setBuddy(m_local);
    m_localName = new QLineEdit(this);
    m_localName->setObjectName(QStringLiteral("CurName"));
    m_localName->setReadOnly(true);
    m_localName->setFocusPolicy(Qt::NoFocus);
    m_localName->setMinimumWidth(fontMetrics().averageCharWidth() * 24);
    commands()->insertWidget(0, label);
    commands()->insertWidget(1, m_local);
    commands()->insertWidget(2, m_localName, 1);

    connect(m_local, &CodeLookupBox::chosen, this, &TfmCurrency::localChosen);
    connect(&currenciesTable(), &Dataset::changed, this, &TfmCurrency::listCurrencies);
    listCurrencies();
}

Dataset &TfmCurrency::currenciesTable() const
{
    return m_s.masterData->taCurrency();
}

void TfmCurrency::listCurrencies()
{
    const TableDef &t = currenciesTable().table();
    const int code = t.fieldIndex(u"CurCode"), name = t.fieldIndex(u"EName");
    QList<LookupEntry> entries;
    for (const Dataset::ViewRow &r : currenciesTable().viewRows())
        entries.append({r.values[code].toString(), r.values[name].toString()});
    m_local->setEntries(entries);
    showLocalCurrency();
}

void TfmCurrency::showLocalCurrency()
{
    Dataset &company = m_s.masterData->taCompany();
    company.refresh();
    const bool has = company.first();
    m_local->setCode(has ? company.string(u"CurCode") : QString());
    m_localName->setText(has ? company.string(u"CurName") : QString());
}

void TfmCurrency::localChosen(const QString &code)
{
    // A refusal or a No leaves the old local currency, which the box shows again.
    currencies::chooseLocalCurrency(*m_s.masterData, code);
    currenciesTable().refresh();
    showLocalCurrency();
}

bool TfmCurrency::mayClose()
{
    if (currencies::mayLeave(*m_s.masterData))
        return true;
    // A user without the rights to set the local currency is told, not kept in the window.
    if (m_mayNotSetLocal)
        return true;
    m_local->setFocus();
    return false;
}
