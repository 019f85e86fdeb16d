/*
 * A keyboard-driven table over the voucher's line dataset that shows each account's name beside
 * its code and turns Enter, Tab, Backtab, Delete, Down and Escape into line moves. The view's
 * current cell and the dataset's current row are kept in step: currentChanged moves the dataset,
 * and a model reset puts the cursor back through restoreCurrent. m_syncing keeps the grid's own
 * cell setting from moving the dataset a second time. Leaving a line posts it through postLine or
 * moveToLine, which turn AbortOperation into false while the line is still being entered. Nothing
 * can be typed until setEditing(true), and VoucherEntry::readyForLines decides whether lines may
 * begin.
 */
#include "ledger/ui/vouchergrid.h"

#include "ledger/voucherentry.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>
#include <utility>

namespace {

// The lines with the account's name beside every code, not only beside the current line's.
class LinesModel : public DatasetGridModel {
public:
    using DatasetGridModel::DatasetGridModel;
    // Code-to-name map filled by setAccounts. A code missing from it shows as an empty name,
    // because QHash::value returns a default QString.
    QHash<QString, QString> names;
    // Stays -1 when no column has the field "AccountName", so no cell matches and every cell falls
    // through to the base model.
    int nameColumn = -1;

    QVariant data(const QModelIndex &index, int role) const override
    {
        // The name is read through the code in column 0, taken in its edit role. Only the display
        // role is replaced, so editing and other roles still reach the base model.
        if (index.column() == nameColumn && role == Qt::DisplayRole)
            return names.value(index.sibling(index.row(), 0).data(Qt::EditRole).toString());
        return DatasetGridModel::data(index, role);
    }
};

} // namespace

// Members are initialised in declaration order, so m_columns copies the columns before they are
// moved into the model.
VoucherGrid::VoucherGrid(VoucherEntry &entry, QVector<GridColumn> columns, DatasetGridModel::Translate translate,
                         QWidget *parent)
    : QTableView(parent), m_entry(entry), m_columns(columns),
      m_model(new LinesModel(entry.lines(), std::move(columns), std::move(translate), this)),
      m_delegate(new GridEntryDelegate(this))
{
    // The cast holds because m_model was created as a LinesModel just above.
    static_cast<LinesModel *>(m_model)->nameColumn = columnOf(QStringLiteral("AccountName"));
    setModel(m_model);
    setItemDelegate(m_delegate);
    // The lambda reads m_chart on every call, so a later setAccounts changes the code column's
    // list without touching the delegate.
    m_delegate->setLookup(0, [this] { return m_chart; });
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Read-only to begin with; setEditing switches the edit triggers on and off.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    // Fixed row height of the font height plus 10 pixels. The row header is wide enough for three
    // digits plus 8 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 10);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("999")) + 8);

    // Codes and amounts take what they need; names and remarks share the rest.
    const int digit = fontMetrics().horizontalAdvance(u'8');
    QHeaderView *titles = horizontalHeader();
    // Fixed columns are sized in widths of the digit '8': the code column 12 digits, the others
    // 16, each plus 16 pixels. With an 8-pixel digit that is 112 and 144 pixels.
    for (int c = 0; c < m_columns.size(); ++c) {
        const QString &f = m_columns[c].field;
        if (f == QLatin1String("AccountName") || f == QLatin1String("Remark"))
            titles->setSectionResizeMode(c, QHeaderView::Stretch);
        else
            titles->resizeSection(c, digit * (c == 0 ? 12 : 16) + 16);
    }
    // A reset leaves the view without its current cell; restoreCurrent puts it back on the
    // dataset's row in the remembered column.
    connect(m_model, &QAbstractItemModel::modelReset, this, &VoucherGrid::restoreCurrent);
    // closeEditor reads this flag and reopens the editor instead of moving on.
    connect(m_model, &DatasetGridModel::refused, this, [this] { m_cellRefused = true; });
}

void VoucherGrid::setAccounts(const QList<LookupEntry> &chart)
{
    m_chart = chart;
    auto *model = static_cast<LinesModel *>(m_model);
    // The map is rebuilt from nothing, and a code listed twice keeps the last name. The viewport
    // repaint shows the new names without a model reset.
    model->names.clear();
    for (const LookupEntry &e : chart)
        model->names.insert(e.code, e.name);
    viewport()->update();
}

void VoucherGrid::setEditing(bool on)
{
    m_editing = on;
    // Turning editing off first commits an open editor, so its text reaches the dataset before the
    // triggers are removed.
    if (!on && state() == EditingState)
        commitOpenEditor();
    setEditTriggers(on ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                       : QAbstractItemView::NoEditTriggers);
}

int VoucherGrid::columnOf(const QString &field) const
{
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].field == field)
            return c;
    return -1;
}

int VoucherGrid::editableColumn(int from, int step) const
{
    // Walks from `from` by `step` (1 or -1) to the first column that is not read-only. A start
    // outside the columns gives -1 at once. Example: code, name read-only, amount gives
    // editableColumn(1, 1) == 2.
    for (int c = from; c >= 0 && c < m_columns.size(); c += step)
        if (!m_columns[c].readOnly)
            return c;
    return -1;
}

void VoucherGrid::setCurrentCell(int row, int column)
{
    // The column is remembered even when the row is out of range, so a later restoreCurrent still
    // uses it.
    m_column = column;
    if (row < 0 || row >= m_model->rowCount())
        return;
    // m_syncing makes currentChanged return early, so this move neither moves the dataset again
    // nor proposes an amount.
    m_syncing = true;
    selectionModel()->setCurrentIndex(m_model->index(row, column), QItemSelectionModel::ClearAndSelect);
    m_syncing = false;
    scrollTo(currentIndex());
}

void VoucherGrid::restoreCurrent()
{
    setCurrentCell(m_model->currentRow(), m_column);
}

// Posts the line being entered. False when a rule refused it: it stays for correction. A line
// without account is dropped by the rules and counts as done.
bool VoucherGrid::postLine()
{
    Dataset &l = m_model->dataset();
    // With nothing being entered there is nothing to post.
    if (!l.isBeingEntered())
        return true;
    try {
        l.post();
    } catch (const AbortOperation &) {
        // An abort after which the line is no longer being entered means the rules dropped it (for
        // example, no account), which counts as done.
        return !l.isBeingEntered();
    }
    return true;
}

// Going to another line posts the one left, as the dataset does.
bool VoucherGrid::moveToLine(int row)
{
    try {
        return m_model->moveToRow(row);
    } catch (const AbortOperation &) {
        if (m_model->dataset().isBeingEntered())
            return false;
        // The dropped line shifts the rows, so the target is clamped to the last one. Moving to
        // row 3 of four, after the line left vanished, leaves three rows, so row 2 is taken.
        return m_model->moveToRow(std::min(row, m_model->rowCount() - 1)); // the line left was dropped
    }
}

bool VoucherGrid::appendLine()
{
    // Readiness is checked before anything else, so the window can move the focus to the missing
    // header value.
    if (!m_entry.readyForLines()) {
        Q_EMIT linesRefused();
        return false;
    }
    if (!postLine())
        return false;
    // The new line opens at its first editable column.
    m_column = editableColumn(0, 1);
    m_model->dataset().append();
    restoreCurrent();
    return true;
}

void VoucherGrid::advance()
{
    const QModelIndex at = currentIndex();
    if (!m_editing || !at.isValid())
        return;
    const int next = editableColumn(at.column() + 1, 1);
    if (next >= 0) {
        setCurrentIndex(at.sibling(at.row(), next));
        return;
    }
    // Past the last column the line is done: the next line, or a new one after the last.
    const bool last = at.row() == m_model->rowCount() - 1;
    if (!postLine()) {
        showRefusedLine();
        return;
    }
    if (last) {
        // appendLine posts again, which passes at once because the line is no longer being
        // entered.
        appendLine();
        return;
    }
    // Set before the move so that restoreCurrent puts the next line's cursor on its first editable
    // column.
    m_column = editableColumn(0, 1);
    if (moveToLine(at.row() + 1))
        restoreCurrent();
}

void VoucherGrid::back()
{
    const QModelIndex at = currentIndex();
    // Stays within the row; at the first editable column Backtab does nothing.
    const int previous = at.isValid() ? editableColumn(at.column() - 1, -1) : -1;
    if (previous >= 0)
        setCurrentIndex(at.sibling(at.row(), previous));
}

void VoucherGrid::deleteLine()
{
    Dataset &l = m_model->dataset();
    if (m_model->currentRow() < 0)
        return;
    // A line still being inserted is stored nowhere, so cancelling it is the whole deletion.
    if (l.state() == DatasetState::Insert) {
        l.cancel();
        return;
    }
    // The edit is dropped before the stored line is removed by its ItemNo.
    // VoucherEntry::deleteLine shows the message when that is refused.
    if (l.state() == DatasetState::Edit)
        l.cancel();
    m_entry.deleteLine(l.number(u"ItemNo"));
}

// The balancing proposal, for a new line that has an account and nothing yet in its amounts.
void VoucherGrid::propose(int column)
{
    Dataset &l = m_model->dataset();
    // Only a new line that has an account gets a proposal.
    if (l.state() != DatasetState::Insert || l.string(u"AccountCode").isEmpty())
        return;
    const QString field = m_columns.value(column).field;
    const VoucherLine p = m_entry.proposal();
    if (m_entry.kind() == VoucherKind::Transfer) {
        // Transfer: nothing is proposed once either side holds an amount, and only the column
        // being entered is filled. A balance of 100 proposes Cr 100, so entering Cr fills 100 and
        // entering Dr fills nothing.
        if (!l.money(u"Dr").isZero() || !l.money(u"Cr").isZero())
            return;
        if (field == QLatin1String("Cr") && p.cr)
            l.setMoney(u"Cr", *p.cr);
        else if (field == QLatin1String("Dr") && p.dr)
            l.setMoney(u"Dr", *p.dr);
    } else if (p.amount && field == voucherLayout(m_entry.kind()).lineEntered && l.money(field).isZero()) {
        // Income or expense: only the layout's entered column, and only while it is still zero.
        l.setMoney(field, *p.amount);
    }
}

void VoucherGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (m_syncing || !current.isValid())
        return;
    m_column = current.column();
    // Clicking another row moves the dataset there, which posts the line left. When that is
    // refused, the cursor goes back to the dataset's row.
    if (current.row() != m_model->currentRow() && !moveToLine(current.row())) {
        restoreCurrent();
        return;
    }
    if (m_editing)
        propose(m_column);
}

void VoucherGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // std::exchange reads and clears the flag in one step, so a single refusal reopens the editor
    // only once.
    if (std::exchange(m_cellRefused, false)) {
        // The refused text comes back in its cell for correction.
        m_delegate->reopenWithLastTyped();
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        setFocus();
        edit(currentIndex());
        return;
    }
    // NoHint stops the base class from moving the cursor itself; advance and back do the moving.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (hint == QAbstractItemDelegate::EditNextItem)
        advance();
    else if (hint == QAbstractItemDelegate::EditPreviousItem)
        back();
}

void VoucherGrid::commitOpenEditor()
{
    if (state() != EditingState)
        return;
    QWidget *editor = QApplication::focusWidget();
    // Item editors are created on the viewport, so the editor is the focused widget's ancestor
    // whose parent is the viewport.
    while (editor && editor->parentWidget() != viewport())
        editor = editor->parentWidget();
    if (!editor)
        return;
    commitData(editor);
    // A refusal raised by this commit does not reopen the editor.
    m_cellRefused = false; // the window goes on with what was stored
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void VoucherGrid::showRefusedLine()
{
    Dataset &l = m_model->dataset();
    const QString code = l.string(u"AccountCode");
    // A line being entered whose code the chart lacks is sent back to its code. Any other refusal
    // concerns another cell and leaves the cursor where it is.
    const bool inChart = std::any_of(m_chart.begin(), m_chart.end(), [&](const LookupEntry &e) { return e.code == code; });
    if (!l.isBeingEntered() || code.isEmpty() || inChart)
        return;
    setFocus();
    setCurrentCell(m_model->currentRow(), 0);
    edit(currentIndex());
}

bool VoucherGrid::settleLine()
{
    commitOpenEditor();
    return postLine();
}

void VoucherGrid::takeAccount(const QString &code)
{
    // Does nothing while not editing or for an empty code.
    if (!m_editing || code.isEmpty())
        return;
    commitOpenEditor();
    Dataset &l = m_model->dataset();
    // With no current line a new one is started first; a refused start ends here.
    if (m_model->currentRow() < 0 && !appendLine())
        return;
    // A posted line is put into edit before its account is replaced.
    if (!l.isBeingEntered())
        l.edit();
    l.setValue(u"AccountCode", code);
    setFocus();
    setCurrentIndex(m_model->index(m_model->currentRow(), editableColumn(1, 1)));
}

void VoucherGrid::keyPressEvent(QKeyEvent *e)
{
    // F6 and F5 work whether or not the grid is editing.
    if (e->key() == Qt::Key_F6) {
        Q_EMIT chartRequested();
        return;
    }
    if (e->key() == Qt::Key_F5) {
        Q_EMIT lineDetailsRequested();
        return;
    }
    if (!m_editing) {
        QTableView::keyPressEvent(e);
        return;
    }
    // Keypad Enter carries KeypadModifier, so it counts as plain too. Shift+Tab and the like go to
    // the base class.
    const bool plain = e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        if (plain) {
            advance();
            return;
        }
        break;
    case Qt::Key_Backtab:
        // Backtab needs no modifier check, since it is Shift+Tab by definition.
        back();
        return;
    case Qt::Key_Delete:
        deleteLine();
        return;
    case Qt::Key_Down:
        // Down on the last row starts a new line instead of doing nothing.
        if (plain && currentIndex().row() == m_model->rowCount() - 1) {
            appendLine();
            return;
        }
        break;
    case Qt::Key_Escape:
        // The line's typing is undone; a second Escape reaches the window.
        if (m_model->dataset().isBeingEntered()) {
            m_model->dataset().cancel();
            return;
        }
        break;
    default:
        break;
    }
    QTableView::keyPressEvent(e);
}

void VoucherGrid::focusInEvent(QFocusEvent *e)
{
    QTableView::focusInEvent(e);
    // Only coming from another control: not an editor closing, not a message box going away.
    const Qt::FocusReason r = e->reason();
    const bool fromOutside = r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason ||
                             r == Qt::ShortcutFocusReason;
    // m_checking keeps a focus-in that arrives during the check from running it a second time.
    if (!m_editing || m_checking || !fromOutside)
        return;
    m_checking = true;
    if (!m_entry.readyForLines())
        Q_EMIT linesRefused();
    else if (m_model->rowCount() == 0)
        appendLine();
    else if (!currentIndex().isValid())
        setCurrentCell(std::max(0, m_model->currentRow()), editableColumn(0, 1));
    m_checking = false;
}
