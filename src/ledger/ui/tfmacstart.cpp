#include "ledger/ui/tfmacstart.h"

#include "ledger/accountingyear.h"
#include "ledger/firststart.h"
#include "shell/ui/uitexts.h"
#include "store/session.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QDateEdit *dateBox(const char *name, QWidget *parent)
{
    auto *box = new QDateEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return box;
}

} // namespace

TfmACStart::TfmACStart(ShellServices services, QWidget *parent) : QDialog(parent), m_s(services)
{
    setObjectName(QStringLiteral("fmACStart"));
    m_s.texts.caption(u"TfmACStart.Caption", this);
    const accountingyear::Year year = accountingyear::proposal(m_s.db, m_s.session);
    // A company without a first day of the year is set up whichever way the dialog closes.
    m_changed = !firststart::companyHasStartDate(m_s.db);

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

    auto *ok = new QPushButton(this);
    ok->setObjectName(QStringLiteral("BitBtnOK"));
    ok->setAutoDefault(false);
    m_s.texts.caption(u"TfmACStart.BitBtnOK", ok);
    connect(ok, &QPushButton::clicked, this, &TfmACStart::BitBtnOKClick);
    connect(m_count, &QSpinBox::editingFinished, this, &TfmACStart::countLeft);
    connect(m_start, &QDateEdit::dateChanged, this, [this] {
        m_changed = true;
        showEndDate();
    });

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
    auto *commands = new QHBoxLayout;
    commands->addStretch(1);
    commands->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(commands);
}

void TfmACStart::countLeft()
{
    const int count = accountingyear::normalisedPeriodCount(m_count->value());
    if (count != m_count->value())
        m_count->setValue(count);
    if (m_end->date() != accountingyear::yearEndDate(m_start->date(), count))
        m_changed = true;
    showEndDate();
}

void TfmACStart::showEndDate()
{
    m_end->setDate(accountingyear::yearEndDate(m_start->date(), m_count->value()));
}

void TfmACStart::BitBtnOKClick()
{
    countLeft(); // a count still being typed counts
    m_s.session.periodCount = accountingyear::setUp(m_s.db, m_start->date(), m_count->value());
    accept();
}

void TfmACStart::reject()
{
    if (m_changed)
        BitBtnOKClick();
    else
        QDialog::reject();
}
