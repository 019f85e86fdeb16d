#include "store/ui/dbcontrols.h"

#include "store/refusedvalue.h"
#include "store/ui/fieldtext.h"

#include <QKeyEvent>
#include <stdexcept>
#include <utility>

FieldBinding::FieldBinding(Dataset &dataset, const QString &field, QWidget *control, std::function<void()> show)
    : QObject(control), m_ds(dataset), m_field(field), m_control(control), m_show(std::move(show))
{
    control->setObjectName(field);
    connect(&m_ds, &Dataset::changed, this, &FieldBinding::refresh);
}

bool FieldBinding::editable() const
{
    return !m_alwaysReadOnly && (m_ds.isBeingEntered());
}

void FieldBinding::setAlwaysReadOnly(bool on)
{
    m_alwaysReadOnly = on;
    refresh();
}

void FieldBinding::refresh()
{
    if (m_show)
        m_show();
}

bool FieldBinding::commit(const QVariant &value)
{
    if (!editable())
        return false;
    const QVariant current = m_ds.value(m_field);
    if (current == value || ((current.isNull() || !current.isValid()) && (value.isNull() || !value.isValid())))
        return true;
    try {
        m_ds.setValue(m_field, value);
        return true;
    } catch (const AbortOperation &) {
        Q_EMIT refused(Message());
    } catch (const std::invalid_argument &e) {
        Q_EMIT refused(refusalOf(e));
    }
    refresh();
    return false;
}

// --- DbEdit -----------------------------------------------------------------------------

DbEdit::DbEdit(Dataset &dataset, const QString &field, QWidget *parent)
    : QLineEdit(parent), binding(dataset, field, this, [this] { show(); }),
      m_def(dataset.table().fieldIndex(field) >= 0 ? &dataset.table().field(field) : nullptr)
{
    if (m_def)
        fieldtext::limitLength(this, fieldtext::maxLength(*m_def));
    if (m_def && fieldtext::rightAligned(*m_def))
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (!binding.editable() || !m_def)
            return;
        try {
            binding.commit(fieldtext::parse(*m_def, text()));
        } catch (const std::invalid_argument &e) {
            Q_EMIT binding.refused(refusalOf(e));
            show();
        }
    });
    show();
}

void DbEdit::show()
{
    setReadOnly(!binding.editable());
    const QVariant v = binding.value();
    if (!m_def)
        setText(v.toString());
    else
        setText(hasFocus() && binding.editable() ? fieldtext::editing(*m_def, v) : fieldtext::display(*m_def, v));
}

void DbEdit::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    show();
    if (binding.editable())
        selectAll();
}

void DbEdit::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    show();
}

// --- the others -------------------------------------------------------------------------

DbCheckBox::DbCheckBox(Dataset &dataset, const QString &field, QWidget *parent)
    : QCheckBox(parent), binding(dataset, field, this, [this] {
          setEnabled(binding.editable());
          setChecked(binding.value().toBool());
      })
{
    connect(this, &QCheckBox::clicked, this, [this](bool on) { binding.commit(on); });
    setEnabled(binding.editable());
    setChecked(binding.value().toBool());
}

DbDateEdit::DbDateEdit(Dataset &dataset, const QString &field, QWidget *parent)
    : DateBox(parent), binding(dataset, field, this, [this] {
          setReadOnly(!binding.editable());
          const QSignalBlocker block(this);
          setDate(binding.value().toDate().isValid() ? binding.value().toDate() : minimumDate());
      })
{
    setCalendarPopup(true);
    setSpecialValueText(QStringLiteral(" "));
    connect(this, &QDateEdit::editingFinished, this, [this] {
        binding.commit(date() == minimumDate() ? QVariant() : QVariant(date()));
    });
    setReadOnly(!binding.editable());
    setDate(binding.value().toDate().isValid() ? binding.value().toDate() : minimumDate());
}

DbMemo::DbMemo(Dataset &dataset, const QString &field, QWidget *parent)
    : QPlainTextEdit(parent), binding(dataset, field, this, [this] {
          setReadOnly(!binding.editable());
          if (!hasFocus())
              setPlainText(binding.value().toString());
      })
{
    setTabChangesFocus(true);
    setReadOnly(!binding.editable());
    setPlainText(binding.value().toString());
}

void DbMemo::focusOutEvent(QFocusEvent *e)
{
    QPlainTextEdit::focusOutEvent(e);
    if (binding.editable())
        binding.commit(toPlainText());
}

DbComboBox::DbComboBox(Dataset &dataset, const QString &field, QWidget *parent)
    : QComboBox(parent), binding(dataset, field, this, [this] { show(); })
{
    connect(this, &QComboBox::activated, this, [this](int i) { binding.commit(itemData(i)); });
    show();
}

void DbComboBox::addEntry(const QString &caption, const QVariant &value)
{
    addItem(caption, value);
    show();
}

void DbComboBox::show()
{
    setEnabled(binding.editable());
    const QSignalBlocker block(this);
    setCurrentIndex(findData(binding.value()));
}
