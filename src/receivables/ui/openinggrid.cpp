/*
 * Builds a dataset grid for opening invoices that is driven by the keyboard. Enter, Tab and
 * Backtab are handled by advance and back, and closeEditor routes the editor's end-of-edit hint to
 * them as well. When the model signals a refused cell, the editor reopens on that cell with the
 * text that was typed. Row posting goes through the base grid's settle and appendRecord, and
 * per-column delegates limit the currency cell and right-align the balance.
 */
#include "receivables/ui/openinggrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>
#include <utility>

namespace {

// The currency cell: a code the list does not hold is not taken, the cell keeps its currency.
class CurrencyDelegate : public GridEntryDelegate {
public:
    CurrencyDelegate(QList<LookupEntry> currencies, QObject *parent)
        : GridEntryDelegate(parent), m_currencies(std::move(currencies))
    {
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // An editor that is not a CodeLookupBox yields an empty code, which is taken only if the
        // list holds an empty code.
        const auto *box = qobject_cast<CodeLookupBox *>(editor);
        const QString code = box ? box->code() : QString();
        // When the code is not listed, nothing is written to the model, so the cell keeps its
        // earlier currency.
        if (std::any_of(m_currencies.begin(), m_currencies.end(), [&](const LookupEntry &e) { return e.code == code; }))
            GridEntryDelegate::setModelData(editor, model, index);
    }

private:
    QList<LookupEntry> m_currencies;
};

// The balance, worked out and never typed, stands right-aligned as every amount does.
class AmountDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Only the alignment changes; the text and the rest of the style are the base delegate's.
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};

} // namespace

OpeningGrid::OpeningGrid(Dataset &rows, QVector<GridColumn> columns, DatasetGridModel::Translate translate,
                         QList<LookupEntry> currencies, Prompter &prompter, QWidget *parent)
    : DatasetGrid(rows, columns, std::move(translate), prompter, parent)
{
    // The grid's Delete key removes a row at once, with no question.
    setConfirmDeletes(false);
    setTabKeyNavigation(false);
    setAlternatingRowColors(true);
    // Columns are sized in widths of the digit 8: with an 8 that is 7 pixels wide, InvoiceNo gets
    // 14 × 7 + 20 = 118 pixels, CurCode 6, any field ending in Date 11, and every other field 13.
    const int digit = fontMetrics().horizontalAdvance(u'8');
    for (int c = 0; c < columns.size(); ++c) {
        const QString &f = columns[c].field;
        if (f == QLatin1String("CurCode")) {
            auto *delegate = new CurrencyDelegate(currencies, this);
            // The lookup gets its own copy of the list, so it does not depend on the constructor's
            // parameter.
            delegate->setLookup(c, [currencies] { return currencies; });
            setItemDelegateForColumn(c, delegate);
        }
        if (f == QLatin1String("Balance"))
            setItemDelegateForColumn(c, new AmountDelegate(this));
        const int digits = f == QLatin1String("InvoiceNo") ? 14
                           : f == QLatin1String("CurCode") ? 6
                           : f.endsWith(u"Date")           ? 11
                                                           : 13;
        horizontalHeader()->resizeSection(c, digit * digits + 20);
    }
    // The flag is set here and read and cleared by closeEditor, which reopens the refused cell.
    connect(&records(), &DatasetGridModel::refused, this, [this] { m_cellRefused = true; });
}

void OpeningGrid::advance()
{
    const QModelIndex at = currentIndex();
    if (!at.isValid())
        return;
    // Non-editable columns, such as the balance, are skipped.
    for (int c = at.column() + 1; c < records().columnCount(); ++c) {
        if (records().flags(at.sibling(at.row(), c)) & Qt::ItemIsEditable) {
            setCurrentIndex(at.sibling(at.row(), c));
            return;
        }
    }
    // Past the last column the row is done: the next row, or a new one after the last.
    const bool last = at.row() >= records().rowCount() - 1;
    // When the row cannot be posted, the cursor stays where it is.
    if (!settle())
        return;
    if (last)
        appendRecord();
    else
        setCurrentIndex(records().index(at.row() + 1, 0));
}

void OpeningGrid::back()
{
    const QModelIndex at = currentIndex();
    // Stops at the first editable column of the row; back never moves to the row above.
    for (int c = at.column() - 1; at.isValid() && c >= 0; --c) {
        if (records().flags(at.sibling(at.row(), c)) & Qt::ItemIsEditable) {
            setCurrentIndex(at.sibling(at.row(), c));
            return;
        }
    }
}

void OpeningGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // exchange reads the flag and clears it in one step, so a refusal reopens the cell only once.
    if (std::exchange(m_cellRefused, false)) {
        // The refused text comes back in its cell for correction.
        if (auto *d = qobject_cast<GridEntryDelegate *>(itemDelegateForIndex(currentIndex())))
            d->reopenWithLastTyped();
        // NoHint keeps the base grid from moving on; the same cell is then edited again.
        DatasetGrid::closeEditor(editor, QAbstractItemDelegate::NoHint);
        setFocus();
        edit(currentIndex());
        return;
    }
    // The base always gets NoHint, so moving on is left to advance and back alone.
    DatasetGrid::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (hint == QAbstractItemDelegate::EditNextItem)
        advance();
    else if (hint == QAbstractItemDelegate::EditPreviousItem)
        back();
}

void OpeningGrid::keyPressEvent(QKeyEvent *e)
{
    // A keypad modifier alone still counts as plain, so the keypad's Enter moves on like Return.
    const bool plain = e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier;
    if (plain && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Tab)) {
        advance();
        return;
    }
    // Backtab is taken with any modifiers, since Shift+Tab comes with Shift held.
    if (e->key() == Qt::Key_Backtab) {
        back();
        return;
    }
    // Delete with a modifier goes to the base grid.
    if (plain && e->key() == Qt::Key_Delete) {
        deleteRecord();
        return;
    }
    DatasetGrid::keyPressEvent(e);
}

void OpeningGrid::focusInEvent(QFocusEvent *e)
{
    DatasetGrid::focusInEvent(e);
    // An empty grid starts a new row as soon as it gets focus.
    if (records().rowCount() == 0)
        appendRecord();
    else if (!currentIndex().isValid())
        setCurrentIndex(records().index(std::max(0, records().currentRow()), 0));
}
