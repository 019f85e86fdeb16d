// The verify and rebuild window and its status window (see tfmpack.h).
#include "maintenance/ui/tfmpack.h"

#include "ledger/auditor.h"
#include "shell/ui/uitexts.h"
#include "store/prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TfmStatus::TfmStatus(ShellServices services, QWidget *parent)
    : QDialog(parent), m_s(services), m_table(new QLabel(this)), m_verifying(new QGroupBox(this)),
      m_rebuilding(new QGroupBox(this))
{
    setObjectName(QStringLiteral("fmStatus"));
    m_s.texts.caption(u"TfmStatus.Caption", this);
    m_table->setObjectName(QStringLiteral("StatusLine"));
    m_s.texts.caption(u"TfmStatus.GroupVerify", m_verifying);
    m_s.texts.caption(u"TfmStatus.GroupRebuild", m_rebuilding);
    auto *verifying = new QGridLayout(m_verifying);
    const QStringView labels[] = {u"TfmStatus.Header", u"TfmStatus.Index", u"TfmStatus.Data", u"TfmStatus.Rebuild"};
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(this);
        m_s.texts.caption(labels[i], label);
        m_gauges[i] = new QProgressBar(this);
        QGridLayout *group = i < 3 ? verifying : new QGridLayout(m_rebuilding);
        group->addWidget(label, i < 3 ? i : 0, 0);
        group->addWidget(m_gauges[i], i < 3 ? i : 0, 1);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addWidget(m_verifying);
    layout->addWidget(m_rebuilding);
    resize(420, sizeHint().height());
}

void TfmStatus::reset()
{
    for (QProgressBar *g : m_gauges)
        g->setValue(0);
    m_table->clear();
}

void TfmStatus::showTable(const QString &name, qint64 records, int fields, int recordSize, int number, int count)
{
    m_table->setText(m_s.texts.text(u"TfmStatus.Table")
                         .arg(QString::number(number), QString::number(count), name, QString::number(records),
                              QString::number(fields), QString::number(recordSize)));
}

void TfmStatus::showPhase(tablecheck::Phase phase, int done, int count)
{
    const int i = int(phase);
    m_gauges[i]->setRange(0, std::max(count, 1));
    m_gauges[i]->setValue(done);
    const bool rebuilding = phase == tablecheck::Phase::Rebuild && done < count;
    const QString red = QStringLiteral("QGroupBox { color: red }");
    m_verifying->setStyleSheet(!rebuilding && done < count ? red : QString());
    m_rebuilding->setStyleSheet(rebuilding ? red : QString());
}

TfmPack::TfmPack(ShellServices services, QWidget *parent)
    : QDialog(parent), m_s(services), m_tables(new QListWidget(this)), m_log(new QListWidget(this)),
      m_status(new TfmStatus(services, this))
{
    setObjectName(QStringLiteral("fmPack"));
    m_s.texts.caption(u"TfmPack.Caption", this);
    auto *tablesLabel = new QLabel(this);
    m_s.texts.caption(u"TfmPack.ListBoxTables", tablesLabel);
    m_tables->setObjectName(QStringLiteral("ListBoxTables"));
    m_tables->addItems(tablecheck::tablesOfBooks(m_s.db));
    m_log->setObjectName(QStringLiteral("ListBoxStatus"));

    struct Button {
        const char16_t *key;
        const char *name;
        void (TfmPack::*click)();
    };
    auto *commands = new QVBoxLayout;
    for (const Button &b : {Button{u"TfmPack.ButtonVerifyOnly", "ButtonVerifyOnly", &TfmPack::ButtonVerifyOnlyClick},
                            Button{u"TfmPack.ButtonFixAll", "ButtonFixAll", &TfmPack::ButtonFixAllClick},
                            Button{u"TfmPack.ButtonSaveLog", "ButtonSaveLog", &TfmPack::ButtonSaveLogClick},
                            Button{u"TfmPack.ButtonExit", "ButtonExit", nullptr}}) {
        auto *button = new QPushButton(this);
        button->setObjectName(QString::fromLatin1(b.name));
        m_s.texts.caption(QStringView(b.key), button);
        if (b.click)
            connect(button, &QPushButton::clicked, this, b.click);
        else
            connect(button, &QPushButton::clicked, this, &QDialog::reject);
        commands->addWidget(button);
    }
    commands->addStretch(1);

    auto *lists = new QGridLayout;
    lists->addWidget(tablesLabel, 0, 0);
    lists->addWidget(m_tables, 1, 0);
    lists->addWidget(m_log, 1, 1);
    lists->setColumnStretch(1, 2);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(commands);
    resize(760, 420);
}

void TfmPack::log(const Message &line)
{
    QString text = line.key.isEmpty() ? line.text : m_s.texts.text(line.key);
    for (const QString &arg : line.args)
        text = text.arg(arg);
    m_log->addItem(text);
    m_log->scrollToBottom();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfmPack::table(const QString &name, qint64 records, int fields, int recordSize, int number, int count)
{
    m_tables->setCurrentRow(number - 1);
    m_status->showTable(name, records, fields, recordSize, number, count);
}

void TfmPack::phase(tablecheck::Phase phase, int done, int count)
{
    m_status->showPhase(phase, done, count);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

template <typename Run>
void TfmPack::running(Run run)
{
    m_status->move(mapToGlobal(QPoint(20, 20)));
    m_status->reset();
    m_status->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        run();
    } catch (const std::exception &e) {
        log(Message::plain(QString::fromStdString(e.what()), Message::Kind::Error));
    }
    QApplication::restoreOverrideCursor();
    m_tables->clearSelection();
    m_status->hide();
}

void TfmPack::ButtonVerifyOnlyClick()
{
    running([this] { tablecheck::verifyAll(m_s.db, *this); });
}

void TfmPack::ButtonFixAllClick()
{
    running([this] {
        if (tablecheck::rebuildAll(m_s.db, *this).tables == 0)
            m_s.prompter.show(Message::plain(m_log->item(m_log->count() - 1)->text(), Message::Kind::Warning));
    });
}

void TfmPack::ButtonSaveLogClick()
{
    const QString path = QFileDialog::getSaveFileName(this, m_s.texts.text(u"TfmPack.SaveDialog"), QStringLiteral("result.txt"),
                                                      m_s.texts.text(u"TfmPack.SaveFilter"));
    if (path.isEmpty())
        return;
    QStringList lines;
    for (int i = 0; i < m_log->count(); ++i)
        lines << m_log->item(i)->text();
    try {
        auditor::saveLog(lines, path);
    } catch (const std::exception &e) {
        m_s.prompter.show(Message::plain(QString::fromStdString(e.what()), Message::Kind::Error));
        return;
    }
    if (m_s.prompter.confirm(Message::byKey(u"ClearLog")))
        m_log->clear();
}
