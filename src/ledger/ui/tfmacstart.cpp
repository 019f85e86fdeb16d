#include "ledger/ui/tfmacstart.h"

#include "ledger/accountingyear.h"
#include "ledger/firststart.h"
#include "shell/ui/okcancelbuttons.h"
#include "shell/ui/uitexts.h"
#include "store/session.h"
#include "store/ui/datebox.h"

#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QDateEdit *dateBox(const char *name, QWidget *parent)
{
    auto *box = new DateBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

TfmACStart::TfmACStart(ShellServices services, QWidget *parent) : QDialog(parent), m_s(services)
{
    setObjectName(QStringLiteral("fmACStart"));
    m_s.texts.caption(u"TfmACStart.Caption", this);
    const accountingyear::Year year = accountingyear::proposal(m_s.db, m_s.session);
    m_yearNeeded = firststart::needsAccountingYear(m_s.db);

    m_count = new QSpinBox(this);
    m_count->setObjectName(QStringLiteral("TotalPeriod"));
    m_count->setRange(0, accountingyear::MaxPeriodCount); // 0 stands for the default
    m_count->setValue(year.periodCount);
    m_start = dateBox("StartDate", this);
    m_start->setCalendarPopup(true);
    m_start->setDate(year.startDate);
    m_end = dateBox("EndDate", this);
    m_end->setReadOnly(true);
    m_end->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_end->setFocusPolicy(Qt::NoFocus);
    m_end->setDate(year.endDate);

    const OkCancel buttons = okCancelButtons(this, "BitBtnOK", "BitBtnCancel");
    m_s.texts.caption(u"TfmACStart.BitBtnOK", buttons.ok);
    m_s.texts.caption(u"TfmACStart.BitBtnCancel", buttons.cancel);
    connect(m_count, &QSpinBox::editingFinished, this, &TfmACStart::countLeft);
    connect(m_start, &QDateEdit::dateChanged, this, &TfmACStart::showEndDate);

    auto *form = new QFormLayout;
    const auto row = [&](QStringView key, QWidget *control) {
        auto *label = new QLabel(this);
        label->setBuddy(control);
        m_s.texts.caption(key, label);
        form->addRow(label, control);
    };
    row(u"TfmACStart.TotalPeriod", m_count);
    row(u"TfmACStart.StartDate", m_start);
    row(u"TfmACStart.EndDate", m_end);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons.box);
}

void TfmACStart::countLeft()
{
    const int count = accountingyear::normalisedPeriodCount(m_count->value());
    if (count != m_count->value())
        m_count->setValue(count);
    showEndDate();
}

void TfmACStart::showEndDate()
{
    m_end->setDate(accountingyear::yearEndDate(m_start->date(), m_count->value()));
}

void TfmACStart::accept()
{
    countLeft(); // a count still being typed counts
    if (!accountingyear::mayReplaceYear(m_s.db, m_s.session, m_s.prompter))
        return; // told why; the year stays and the dialog with it
    m_s.session.periodCount = accountingyear::setUp(m_s.db, m_start->date(), m_count->value());
    QDialog::accept();
}

void TfmACStart::reject()
{
    if (m_yearNeeded)
        accept();
    else
        QDialog::reject();
}
