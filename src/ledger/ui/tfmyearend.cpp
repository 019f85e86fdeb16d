// The year end window (see tfmyearend.h).
#include "ledger/ui/tfmyearend.h"

#include "ledger/yearend.h"
#include "shell/ui/uitexts.h"
#include "store/prompter.h"
#include "store/session.h"
#include "store/ui/datebox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

namespace {

// Paints the status line and the bar between the steps of the run.
class WindowProgress : public yearend::Progress {
public:
    WindowProgress(QLabel *status, QProgressBar *bar) : m_status(status), m_bar(bar) {}
    void status(const QString &text, int percent) override
    {
        // A long text (the place of the safety copy) is shortened in the middle to the line's
        // width rather than widening the window; the whole of it is the line's tip.
        m_status->setText(m_status->fontMetrics().elidedText(text, Qt::ElideMiddle, m_status->width()));
        m_status->setToolTip(text);
        m_bar->setValue(percent);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    QLabel *m_status;
    QProgressBar *m_bar;
};

} // namespace

TfmYearEnd::TfmYearEnd(ShellServices services, QWidget *parent)
    : QDialog(parent), m_s(services), m_endDate(new DateBox(this)), m_status(new QLabel(this)),
      m_bar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("fmYearEnd"));
    m_s.texts.caption(u"TfmYearEnd.Caption", this);

    auto *dateLabel = new QLabel(this);
    m_s.texts.caption(u"TfmYearEnd.EndDate", dateLabel);
    m_endDate->setObjectName(QStringLiteral("EndDate"));
    m_endDate->setCalendarPopup(true);
    const QDate proposed = yearend::proposedEndDate(m_s.db);
    m_endDate->setDate(proposed.isValid() ? proposed : m_s.session.today);
    m_status->setObjectName(QStringLiteral("StatusLine"));
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);

    auto *ok = new QPushButton(this);
    auto *exit = new QPushButton(this);
    ok->setObjectName(QStringLiteral("BitBtnOK"));
    exit->setObjectName(QStringLiteral("BitBtnExit"));
    m_s.texts.caption(u"TfmYearEnd.BitBtnOK", ok);
    m_s.texts.hint(u"TfmYearEnd.BitBtnOK.Hint", ok);
    m_s.texts.caption(u"TfmYearEnd.BitBtnExit", exit);
    m_s.texts.hint(u"TfmYearEnd.BitBtnExit.Hint", exit);
    connect(ok, &QPushButton::clicked, this, &TfmYearEnd::BitBtnOKClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);

    auto *date = new QHBoxLayout;
    date->addWidget(dateLabel);
    date->addWidget(m_endDate, 1);
    auto *commands = new QHBoxLayout;
    commands->addStretch(1);
    commands->addWidget(ok);
    commands->addWidget(exit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(date);
    layout->addWidget(m_status);
    layout->addWidget(m_bar);
    layout->addLayout(commands);
    resize(420, sizeHint().height());
}

void TfmYearEnd::openAfterConfirmations(ShellServices &services, QWidget *parent)
{
    if (!services.prompter.confirm(Message::byKey(u"YearEnd", Message::Kind::Warning)) ||
        !services.prompter.confirm(Message::byKey(u"ConfirmYearEnd", Message::Kind::Warning)))
        return;
    TfmYearEnd(services, parent).exec();
}

void TfmYearEnd::BitBtnOKClick()
{
    WindowProgress progress(m_status, m_bar);
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    yearend::Result result;
    try {
        result = yearend::run(m_s.db, m_s.session, m_s.prompter, m_endDate->date(), progress);
    } catch (const std::exception &e) {
        // Nothing of the run stays: the books are as they were.
        QApplication::restoreOverrideCursor();
        m_s.prompter.show(Message::plain(QString::fromStdString(e.what()), Message::Kind::Error));
        reject();
        return;
    }
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    if (result.outcome == yearend::Result::Outcome::Refused)
        m_endDate->setFocus();
    if (result.outcome == yearend::Result::Outcome::Done)
        accept();
}
