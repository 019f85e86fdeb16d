#include "receivables/ui/singlerecordform.h"

#include "shell/ui/uitexts.h"
#include "store/abort.h"
#include "store/ui/dbcontrols.h"
#include "store/ui/windowcontrols.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SingleRecordForm::SingleRecordForm(ShellServices services, Dataset &record, const char *form, QWidget *parent)
    : QDialog(parent), m_s(services), m_record(record), m_form(QString::fromLatin1(form)),
      m_fields(new QGridLayout)
{
    setObjectName(m_form.mid(1)); // TfmCompany -> fmCompany
    m_s.texts.caption(QString(m_form + QStringLiteral(".Caption")), this);
    if (!m_record.isOpen()) {
        m_record.open();
        m_opened = true;
    }
    m_record.first();

    QPushButton *ok = commandButton("BitBtnOK", this);
    m_s.texts.caption(QString(m_form + QStringLiteral(".BitBtnOK")), ok);
    ok->setDefault(true); // Enter in a box is OK
    connect(ok, &QPushButton::clicked, this, &QDialog::close);
    auto *commands = new QHBoxLayout;
    commands->addStretch(1);
    commands->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_fields);
    layout->addStretch(1);
    layout->addLayout(commands);
}

SingleRecordForm::~SingleRecordForm()
{
    if (m_record.isBeingEntered()) {
        const QSignalBlocker quiet(&m_record);
        m_record.cancel();
    }
    if (m_opened)
        m_record.close();
}

void SingleRecordForm::addField(const QString &field, int row, int column, int span, bool captioned)
{
    auto *box = new DbEdit(m_record, field, this);
    box->installEventFilter(this);
    if (m_fields->isEmpty())
        box->setFocus(); // the window opens on its first field, not on OK
    if (captioned) {
        auto *label = new QLabel(this);
        label->setBuddy(box);
        m_s.texts.caption(QString(m_form + u'.' + field), label);
        m_fields->addWidget(label, row, column * 2);
    }
    m_fields->addWidget(box, row, column * 2 + 1, 1, span * 2 - 1);
    m_fields->setColumnStretch(column * 2 + 1, 1);
}

bool SingleRecordForm::postRecord()
{
    if (QWidget *typing = focusWidget())
        typing->clearFocus(); // the box being typed in hands over what it holds
    try {
        m_record.post();
    } catch (const AbortOperation &) {
        return false;
    }
    return true;
}

void SingleRecordForm::reject()
{
    if (!m_record.isBeingEntered() || closeRecord())
        QDialog::reject();
}

// A key that changes the text of a box starts the record's editing, which its rules may refuse.
bool SingleRecordForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && !m_record.isBeingEntered()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool typing = !key->text().isEmpty() && key->text().at(0).isPrint() &&
                            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (typing || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) {
            // The box shows the record again as editing starts: the key goes where the cursor was.
            auto *box = static_cast<QLineEdit *>(watched);
            const int start = box->selectionStart(), length = box->selectionLength(), cursor = box->cursorPosition();
            try {
                if (m_record.isEmpty())
                    m_record.insert();
                else
                    m_record.edit();
            } catch (const AbortOperation &) {
                return true;
            }
            if (length > 0)
                box->setSelection(start, length);
            else
                box->setCursorPosition(cursor);
        }
    }
    return QDialog::eventFilter(watched, event);
}
