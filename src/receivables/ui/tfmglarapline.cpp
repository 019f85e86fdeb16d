#include "receivables/ui/tfmglarapline.h"

#include "books/masterdata.h"
#include "shell/ui/uitexts.h"
#include "store/prompter.h"
#include "store/ui/dbcontrols.h"
#include "store/ui/windowcontrols.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

TfmGlArApLine::TfmGlArApLine(ShellServices services, PartyKind kind, const char *form, QWidget *parent)
    : QDialog(parent), m_s(services), m_md(*services.masterData), m_kind(kind), m_fields(new QGridLayout),
      m_ok(commandButton("BitBtnOK", this)), m_cancel(commandButton("BitBtnCancel", this))
{
    const QString name = QString::fromLatin1(form);
    setObjectName(name.mid(1));
    m_s.texts.caption(QString(name + QStringLiteral(".Caption")), this);
    m_s.texts.caption(u"ArApLine.OK", m_ok);
    m_s.texts.caption(u"ArApLine.Cancel", m_cancel);
    // Enter on a button presses it; in a field it moves on.
    m_ok->setAutoDefault(true);
    m_cancel->setAutoDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &TfmGlArApLine::accept);
    connect(m_cancel, &QPushButton::clicked, this, &TfmGlArApLine::reject);

    m_fields->setColumnStretch(1, 1);
    auto *commands = new QHBoxLayout;
    commands->addStretch(1);
    commands->addWidget(m_ok);
    commands->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_fields);
    layout->addStretch(1);
    layout->addLayout(commands);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
}

Dataset &TfmGlArApLine::line() const
{
    return m_md.taGLItem();
}

bool TfmGlArApLine::voucherBeingEntered() const
{
    return m_md.taGl().isBeingEntered();
}

QString TfmGlArApLine::partyField() const
{
    return QString::fromLatin1(partyFile(m_kind).codeField);
}

void TfmGlArApLine::addRow(QStringView captionKey, QWidget *field, QWidget *beside)
{
    const int row = m_fields->rowCount();
    auto *label = new QLabel(this);
    label->setBuddy(field);
    m_s.texts.caption(captionKey, label);
    m_fields->addWidget(label, row, 0);
    if (!beside) {
        m_fields->addWidget(field, row, 1, 1, 2);
        return;
    }
    // What is shown beside a code is a name: room for most of it.
    beside->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
    m_fields->addWidget(field, row, 1);
    m_fields->addWidget(beside, row, 2);
    m_fields->setColumnStretch(2, 2);
}

DbEdit *TfmGlArApLine::entered(const QString &field)
{
    auto *box = new DbEdit(line(), field, this);
    enterMovesOn(box);
    return box;
}

DbEdit *TfmGlArApLine::shown(const QString &field)
{
    auto *box = new DbEdit(line(), field, this);
    box->binding.setAlwaysReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    // A text longer than the box shows its beginning.
    connect(&line(), &Dataset::changed, box, [box] { box->setCursorPosition(0); });
    return box;
}

void TfmGlArApLine::enterMovesOn(QWidget *field)
{
    field->installEventFilter(this);
}

bool TfmGlArApLine::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TfmGlArApLine::refuse(QStringView key, QWidget *field)
{
    m_s.prompter.show(Message::byKey(key));
    activateWindow(); // the message box had it
    field->setFocus();
    return false;
}

bool TfmGlArApLine::showForLine()
{
    prepare();
    const bool typing = line().isBeingEntered() && m_firstField && m_firstField->isEnabled();
    (typing ? m_firstField : m_ok)->setFocus();
    return exec() == QDialog::Accepted;
}

void TfmGlArApLine::accept()
{
    m_ok->setFocus(); // the field being typed in hands over what it holds
    if (focusWidget() != m_ok)
        return; // the field left refused what it holds and has the focus back
    if (voucherBeingEntered() && line().isBeingEntered() && !lineAccepted())
        return;
    QDialog::accept();
}

void TfmGlArApLine::reject()
{
    if (!voucherBeingEntered() || cancelConfirmed())
        QDialog::reject();
}
