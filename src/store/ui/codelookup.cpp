/*
 * Code-entry editors. CodeLookupBox is an editable combo box whose entries carry a code column and
 * a name column; it completes codes inline and resolves typed text to a stored code. DbCodeLookup
 * ties one such box to a dataset field through its binding and commits on a choice, on Enter or
 * when focus leaves. GridEntryDelegate gives grid columns either a lookup box, fed by a per-column
 * entries function, or the standard editor. It commits and moves on with Return, Enter, Tab and
 * Backtab, and the m_committing flag guards focus changes while a commit is under way.
 */
#include "store/ui/codelookup.h"
#include "store/ui/datasetgridmodel.h"
#include "store/ui/fieldtext.h"
#include "store/ui/windowcontrols.h"

#include <QCompleter>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <utility>

// --- CodeLookupBox ------------------------------------------------------------------------

CodeLookupBox::CodeLookupBox(QWidget *parent) : QComboBox(parent), m_entries(new QStandardItemModel(0, 2, this))
{
    setEditable(true);
    // Typed text never adds an entry of its own to the list.
    setInsertPolicy(QComboBox::NoInsert);
    setModel(m_entries);
    setModelColumn(0);

    showAsColumns(this, 360);

    // Typing a code completes it in place; the list shows names beside the codes.
    auto *completer = new QCompleter(m_entries, this);
    completer->setCompletionColumn(0);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    setCompleter(completer);

    // The text of column 0, which is the code, is emitted, and only for an activation.
    connect(this, &QComboBox::activated, this, [this](int i) { Q_EMIT chosen(itemText(i)); });
}

void CodeLookupBox::setEntries(const QList<LookupEntry> &entries)
{
    // What is typed is kept across the refill and put back at the end, whether or not it matches a
    // new entry.
    const QString typed = currentText();
    // With signals blocked, emptying and refilling the model emits nothing to listeners.
    const QSignalBlocker quiet(this);
    m_entries->removeRows(0, m_entries->rowCount());
    for (const LookupEntry &e : entries)
        m_entries->appendRow({new QStandardItem(e.code), new QStandardItem(e.name)});
    if (auto *list = qobject_cast<QTableView *>(view()))
        list->resizeColumnToContents(0);
    setCode(typed);
}

// An exact case-insensitive match returns the stored spelling, and otherwise a single prefix match
// wins. With the entries A100 and A200, typing "a100" or "a1" gives A100, while "a" stays "a".
QString CodeLookupBox::code() const
{
    const QString typed = currentText().trimmed();
    if (typed.isEmpty())
        return typed;
    QString only;
    int starting = 0;
    for (int i = 0; i < m_entries->rowCount(); ++i) {
        const QString c = m_entries->item(i, 0)->text();
        if (c.compare(typed, Qt::CaseInsensitive) == 0)
            return c;
        if (c.startsWith(typed, Qt::CaseInsensitive)) {
            only = c;
            ++starting;
        }
    }
    return starting == 1 ? only : typed;
}

void CodeLookupBox::setCode(const QString &code)
{
    const QSignalBlocker quiet(this);
    // MatchFixedString compares without case. An unknown code gives index -1, and the edit text
    // still shows the code as given.
    const int i = findText(code, Qt::MatchFixedString);
    setCurrentIndex(i);
    setEditText(code);
}

// --- DbCodeLookup -------------------------------------------------------------------------

DbCodeLookup::DbCodeLookup(Dataset &dataset, const QString &field, QWidget *parent)
    : CodeLookupBox(parent), binding(dataset, field, this, [this] { show(); })
{
    // Entry is limited to the field's length only when the field exists in the table.
    if (const int f = dataset.table().fieldIndex(field); f >= 0)
        fieldtext::limitLength(lineEdit(), fieldtext::maxLength(dataset.table().fields[f]));
    connect(this, &CodeLookupBox::chosen, this, [this](const QString &c) { binding.commit(c); });
    // Enter commits the resolved code, not the raw typed text.
    connect(lineEdit(), &QLineEdit::returnPressed, this, [this] { binding.commit(code()); });
    show();
}

void DbCodeLookup::show()
{
    const bool editable = binding.editable();
    setEnabled(editable);
    // While the user is editing an enabled box, the typed text is left alone; otherwise the
    // field's current value is shown.
    if (!hasFocus() || !editable)
        setCode(binding.value().toString());
}

void DbCodeLookup::focusOutEvent(QFocusEvent *e)
{
    CodeLookupBox::focusOutEvent(e);
    // While the list is open it holds the focus, so no commit happens here; a choice from the list
    // commits through chosen.
    if (binding.editable() && !view()->isVisible())
        binding.commit(code());
    show();
}

// --- GridEntryDelegate --------------------------------------------------------------------

namespace {

// A cell takes no more characters than its field holds.
void limitLength(QLineEdit *line, const QModelIndex &index)
{
    // The cell's maximum length comes from the grid model's MaxLengthRole.
    fieldtext::limitLength(line, index.data(DatasetGridModel::MaxLengthRole).toInt());
}

} // namespace

void GridEntryDelegate::setLookup(int column, Entries entries)
{
    m_lookups.insert(column, std::move(entries));
}

QWidget *GridEntryDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    const auto lookup = m_lookups.find(index.column());
    // A column without a lookup gets the standard editor, aligned like its cell.
    if (lookup == m_lookups.end()) {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            line->setAlignment(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()));
            limitLength(line, index);
        }
        return editor;
    }
    auto *box = new CodeLookupBox(parent);
    limitLength(box->lineEdit(), index);
    // The entries are fetched again each time an editor opens.
    box->setEntries((*lookup)());
    box->setFrame(false);
    connect(box, &CodeLookupBox::chosen, this, [this, box] {
        // createEditor is const, but committing emits delegate signals, hence the const_cast.
        const_cast<GridEntryDelegate *>(this)->commitAndMove(box, EditNextItem);
    });
    return box;
}

void GridEntryDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // Pending typed text is used once and then cleared. A null string means none is pending, while
    // an empty string still replaces the cell's value.
    const QString typed = std::exchange(m_typed, QString());
    if (auto *box = qobject_cast<CodeLookupBox *>(editor)) {
        box->setCode(typed.isNull() ? index.data(Qt::EditRole).toString() : typed);
        // Everything is selected, so the next keystroke replaces the code.
        box->lineEdit()->selectAll();
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
    if (auto *line = qobject_cast<QLineEdit *>(editor); line && !typed.isNull())
        line->setText(typed);
}

QString GridEntryDelegate::typedText(QWidget *editor)
{
    if (auto *box = qobject_cast<QComboBox *>(editor))
        return box->currentText();
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        return line->text();
    return {};
}

void GridEntryDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // The raw text is recorded before a lookup box resolves it to a code.
    m_lastTyped = typedText(editor);
    if (auto *box = qobject_cast<CodeLookupBox *>(editor)) {
        model->setData(index, box->code(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void GridEntryDelegate::commitAndMove(QWidget *editor, EndEditHint hint)
{
    m_committing = true;
    // Any focus change during the commit is held back by eventFilter while this flag is set.
    Q_EMIT commitData(editor);
    m_committing = false;
    Q_EMIT closeEditor(editor, hint);
}

bool GridEntryDelegate::eventFilter(QObject *object, QEvent *event)
{
    // A message box of a refusal took the focus: the editor is closed once the box is gone.
    if (m_committing && event->type() == QEvent::FocusOut)
        return false;
    auto *editor = qobject_cast<QWidget *>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // While a lookup's list is open, Return and Tab go to the list instead.
        const bool listOpen = qobject_cast<CodeLookupBox *>(editor) && static_cast<QComboBox *>(editor)->view()->isVisible();
        // Only unmodified keys move forward; Shift+Tab arrives as Backtab and is handled below
        // whatever modifiers are held.
        if (!listOpen && key->modifiers() == Qt::NoModifier) {
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Tab:
                commitAndMove(editor, EditNextItem);
                return true;
            default:
                break;
            }
        }
        if (key->key() == Qt::Key_Backtab) {
            commitAndMove(editor, EditPreviousItem);
            return true;
        }
    }
    // Every other event gets the standard delegate handling.
    return QStyledItemDelegate::eventFilter(object, event);
}
