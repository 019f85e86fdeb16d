// The transaction auditor window (see tfmauditor.h).
#include "ledger/ui/tfmauditor.h"

#include "ledger/auditor.h"
#include "shell/ui/uitexts.h"
#include "store/prompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

namespace {

// Adds the log lines as they come and paints the status line now and then: a step may walk
// thousands of records, and painting each would cost more than the step.
class WindowLog : public auditor::Observer {
public:
    WindowLog(QListWidget *log, QLabel *status, QProgressBar *bar) : m_log(log), m_status(status), m_bar(bar)
    {
        m_sincePaint.start();
    }
    void log(const QString &line) override
    {
        m_log->addItem(line);
        paint();
    }
    void status(const QString &text, int position, int count) override
    {
        if (m_sincePaint.elapsed() < 50 && position < count)
            return;
        m_status->setText(text);
        m_bar->setRange(0, count);
        m_bar->setValue(position);
        paint();
    }

private:
    void paint()
    {
        m_log->scrollToBottom();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_sincePaint.restart();
    }
    QListWidget *m_log;
    QLabel *m_status;
    QProgressBar *m_bar;
    QElapsedTimer m_sincePaint;
};

} // namespace

TfmAuditor::TfmAuditor(ShellServices services, QWidget *parent)
    : QDialog(parent), m_s(services), m_customerOpenings(new QCheckBox(this)), m_vendorOpenings(new QCheckBox(this)),
      m_journal(new QCheckBox(this)), m_stockJournal(new QCheckBox(this)), m_log(new QListWidget(this)),
      m_status(new QLabel(this)), m_bar(new QProgressBar(this)), m_audit(new QPushButton(this)),
      m_exit(new QPushButton(this))
{
    setObjectName(QStringLiteral("fmAuditor"));
    m_s.texts.caption(u"TfmAuditor.Caption", this);
    const struct {
        QCheckBox *box;
        const char *name;
        bool checked;
    } boxes[] = {
        {m_customerOpenings, "cbClientOpening", true},
        {m_vendorOpenings, "cbVendorOpening", true},
        {m_journal, "cbGeneral", true},
        {m_stockJournal, "cbStockJnl", auditor::sisterProductPresent(QCoreApplication::applicationDirPath())},
    };
    for (const auto &b : boxes) {
        b.box->setObjectName(QString::fromLatin1(b.name));
        b.box->setChecked(b.checked);
    }
    m_s.texts.caption(u"TfmAuditor.cbClientOpening", m_customerOpenings);
    m_s.texts.caption(u"TfmAuditor.cbVendorOpening", m_vendorOpenings);
    m_s.texts.caption(u"TfmAuditor.cbGeneral", m_journal);
    m_s.texts.caption(u"TfmAuditor.cbStockJnl", m_stockJournal);
    m_log->setObjectName(QStringLiteral("ListBox1"));
    m_status->setObjectName(QStringLiteral("StatusLine"));
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setValue(0);
    m_audit->setObjectName(QStringLiteral("BitBtnAudit"));
    m_exit->setObjectName(QStringLiteral("BitBtnExit"));
    m_s.texts.caption(u"TfmAuditor.BitBtnAudit", m_audit);
    m_s.texts.hint(u"TfmAuditor.BitBtnAudit.Hint", m_audit);
    m_s.texts.caption(u"TfmYearEnd.BitBtnExit", m_exit);
    m_s.texts.hint(u"TfmYearEnd.BitBtnExit.Hint", m_exit);
    connect(m_audit, &QPushButton::clicked, this, &TfmAuditor::BitBtnAuditClick);
    connect(m_exit, &QPushButton::clicked, this, &TfmAuditor::BitBtnExitClick);

    auto *checks = new QVBoxLayout;
    for (const auto &b : boxes)
        checks->addWidget(b.box);
    checks->addStretch(1);
    checks->addWidget(m_audit);
    checks->addWidget(m_exit);
    auto *top = new QHBoxLayout;
    top->addWidget(m_log, 1);
    top->addLayout(checks);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(m_status);
    layout->addWidget(m_bar);
    resize(640, 420);
}

QStringList TfmAuditor::logLines() const
{
    QStringList out;
    for (int i = 0; i < m_log->count(); ++i)
        out << m_log->item(i)->text();
    return out;
}

void TfmAuditor::BitBtnAuditClick()
{
    auditor::Checks checks;
    checks.customerOpenings = m_customerOpenings->isChecked();
    checks.vendorOpenings = m_vendorOpenings->isChecked();
    checks.journal = m_journal->isChecked();
    checks.stockJournal = m_stockJournal->isChecked();
    m_audit->setEnabled(false);
    m_exit->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    WindowLog log(m_log, m_status, m_bar);
    QString failure;
    try {
        auditor::run(m_s.db, m_s.session, m_s.prompter, checks, log);
    } catch (const std::exception &e) {
        failure = QString::fromStdString(e.what());
    }
    QApplication::restoreOverrideCursor();
    m_audit->setEnabled(true);
    m_exit->setEnabled(true);
    m_bar->setValue(0);
    m_status->clear();
    if (!failure.isEmpty())
        m_s.prompter.show(Message::plain(failure, Message::Kind::Error));
}

void TfmAuditor::BitBtnExitClick()
{
    if (m_s.prompter.confirm(Message::byKey(u"SaveResult"))) {
        const QString path = QFileDialog::getSaveFileName(this, m_s.texts.text(u"TfmAuditor.SaveDialog"),
                                                          QStringLiteral("Auditor.Txt"),
                                                          m_s.texts.text(u"TfmAuditor.SaveFilter"));
        if (!path.isEmpty()) {
            try {
                auditor::saveLog(logLines(), path);
            } catch (const std::exception &e) {
                // The log is still on the window: say why, and let the user choose another place.
                m_s.prompter.show(Message::plain(QString::fromStdString(e.what()), Message::Kind::Error));
                return;
            }
        }
    }
    accept();
}
