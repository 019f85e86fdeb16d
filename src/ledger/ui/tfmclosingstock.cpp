// The closing stock window (see tfmclosingstock.h).
#include "ledger/ui/tfmclosingstock.h"

#include "base/dates.h"
#include "base/numberformat.h"
#include "ledger/closingstock.h"
#include "ledger/periods.h"
#include "shell/ui/uitexts.h"
#include "store/prompter.h"
#include "store/ui/codelookup.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

TfmClosingStock::TfmClosingStock(ShellServices services, QWidget *parent)
    : QDialog(parent), m_s(services), m_account(closingstock::account(services.db)),
      m_period(new CodeLookupBox(this)), m_value(new QLineEdit(this))
{
    setObjectName(QStringLiteral("fmClosingStock"));
    m_s.texts.caption(u"TfmClosingStock.Caption", this);

    const QList<periods::Period> year = periods::list(m_s.db);
    QList<LookupEntry> entries;
    for (const periods::Period &p : year)
        entries.append({p.period, shortDate(p.startDate) + QStringLiteral(" - ") + shortDate(p.endDate)});
    m_period->setObjectName(QStringLiteral("wwDBLCPeriod"));
    m_period->setEntries(entries);
    m_period->setMaxVisibleItems(12);
    m_period->setCode(closingstock::proposedPeriod(year, m_s.session));
    m_value->setObjectName(QStringLiteral("YTDBal"));
    m_value->setAlignment(Qt::AlignRight);
    connect(m_period, &CodeLookupBox::chosen, this, &TfmClosingStock::showPeriod);

    auto *fields = new QFormLayout;
    auto *periodLabel = new QLabel(this);
    auto *valueLabel = new QLabel(this);
    m_s.texts.caption(u"TfmClosingStock.Period", periodLabel);
    m_s.texts.caption(u"TfmClosingStock.Value", valueLabel);
    fields->addRow(periodLabel, m_period);
    fields->addRow(valueLabel, m_value);

    auto *ok = new QPushButton(this);
    auto *cancel = new QPushButton(this);
    ok->setObjectName(QStringLiteral("BitBtnOK"));
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    ok->setDefault(true);
    m_s.texts.caption(u"TfmClosingStock.BitBtnOK", ok);
    m_s.texts.caption(u"ReportDialog.BitBtnCancel", cancel);
    connect(ok, &QPushButton::clicked, this, &TfmClosingStock::BitBtnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *commands = new QHBoxLayout;
    commands->addStretch(1);
    commands->addWidget(ok);
    commands->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(commands);
    showPeriod();
}

void TfmClosingStock::showPeriod()
{
    const Money stored = closingstock::storedValue(m_s.db, m_account, m_period->code());
    m_value->setText(formatNumber(stored, QStringLiteral("###,##0.00")));
}

void TfmClosingStock::BitBtnOKClick()
{
    const std::optional<Money> value = Money::parse(m_value->text().remove(u','));
    if (!value) {
        m_s.prompter.show(Message::byKey(u"TfmClosingStock.InvalidValue", Message::Kind::Warning));
        return;
    }
    try {
        closingstock::setValue(*m_s.masterData, m_period->code(), *value);
    } catch (const std::exception &e) {
        m_s.prompter.show(Message::plain(QString::fromStdString(e.what()), Message::Kind::Error));
        return;
    }
    accept();
}
