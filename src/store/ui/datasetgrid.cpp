#include "store/ui/datasetgrid.h"

#include "store/abort.h"
#include "store/prompter.h"
#include "store/ui/windowcontrols.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>

DatasetGrid::DatasetGrid(Dataset &dataset, QVector<GridColumn> columns, DatasetGridModel::Translate translate,
                         Prompter &prompter, QWidget *parent)
    : QTableView(parent), m_prompter(prompter),
      m_model(new DatasetGridModel(dataset, std::move(columns), std::move(translate), this)),
      m_delegate(new GridEntryDelegate(this))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    setTabKeyNavigation(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 10);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->hide();
    connect(m_model, &QAbstractItemModel::modelReset, this, &DatasetGrid::showCurrent);
    connect(m_model, &DatasetGridModel::refused, this, [this](const Message &why) {
        if (!why.isEmpty())
            m_prompter.show(why);
    });
    showCurrent();
}

void DatasetGrid::showCurrent()
{
    const int row = m_model->currentRow();
    if (row < 0)
        return;
    const int column = std::max(currentIndex().column(), 0);
    m_syncing = true;
    selectionModel()->setCurrentIndex(m_model->index(row, column), QItemSelectionModel::ClearAndSelect);
    m_syncing = false;
    scrollTo(currentIndex());
}

bool DatasetGrid::settle()
{
    if (state() == EditingState) {
        QWidget *editor = QApplication::focusWidget();
        while (editor && editor->parentWidget() != viewport())
            editor = editor->parentWidget();
        if (editor) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    Dataset &d = m_model->dataset();
    if (!d.isBeingEntered())
        return true;
    // A new row nobody gave a code is left out, as if never started.
    if (d.state() == DatasetState::Insert && m_model->index(m_model->currentRow(), 0).data(Qt::EditRole).toString().trimmed().isEmpty()) {
        d.cancel();
        return true;
    }
    try {
        d.post();
    } catch (const AbortOperation &) {
        showCurrent();
        return false;
    } catch (...) { // a key taken, a lock: the error handler tells, the cursor stays on the record
        showCurrent();
        throw;
    }
    return true;
}

void DatasetGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (m_syncing || !current.isValid() || current.row() == m_model->currentRow())
        return;
    const int row = current.row();
    const bool leavingNewRow = m_model->dataset().state() == DatasetState::Insert;
    if (!settle())
        return;
    // A dropped new row was the last one: the rows before it keep their numbers.
    if (leavingNewRow && row >= m_model->rowCount())
        return showCurrent();
    try {
        m_model->moveToRow(row);
    } catch (const AbortOperation &) {
    }
    showCurrent();
}

void DatasetGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Past the last cell the cursor stays: a new row is started by Insert or Down.
    const QModelIndex at = currentIndex();
    if (hint == QAbstractItemDelegate::EditNextItem && at.row() == m_model->rowCount() - 1 &&
        at.column() == m_model->columnCount() - 1)
        hint = QAbstractItemDelegate::NoHint;
    QTableView::closeEditor(editor, hint);
}

bool DatasetGrid::appendRecord()
{
    if (!settle())
        return false;
    try {
        m_model->dataset().append();
    } catch (const AbortOperation &) {
        return false;
    }
    m_syncing = true;
    selectionModel()->setCurrentIndex(m_model->index(m_model->currentRow(), 0), QItemSelectionModel::ClearAndSelect);
    m_syncing = false;
    scrollTo(currentIndex());
    return true;
}

void DatasetGrid::deleteRecord()
{
    Dataset &d = m_model->dataset();
    if (m_model->currentRow() < 0)
        return;
    if (d.state() == DatasetState::Insert) {
        d.cancel();
        return;
    }
    if (m_confirmDeletes && !m_prompter.confirm(Message::plain(QStringLiteral("Delete record?"))))
        return;
    try {
        if (d.state() == DatasetState::Edit)
            d.cancel();
        d.remove();
    } catch (const AbortOperation &) {
    }
    showCurrent();
}

void DatasetGrid::cancelRecord()
{
    if (m_model->dataset().isBeingEntered())
        m_model->dataset().cancel();
    showCurrent();
}

void DatasetGrid::keyPressEvent(QKeyEvent *e)
{
    const bool plain = e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier;
    switch (e->key()) {
    case Qt::Key_Delete:
        if (e->modifiers() == Qt::ControlModifier) {
            deleteRecord();
            return;
        }
        break;
    case Qt::Key_Insert:
        if (plain) {
            appendRecord();
            return;
        }
        break;
    case Qt::Key_Down:
        if (plain && (m_model->rowCount() == 0 || currentIndex().row() == m_model->rowCount() - 1)) {
            if (m_model->dataset().state() != DatasetState::Insert)
                appendRecord();
            return;
        }
        break;
    case Qt::Key_Up:
        // Moving up from the top row still means leaving the record: it is stored (or dropped).
        if (plain && currentIndex().row() <= 0 && m_model->dataset().isBeingEntered()) {
            settle();
            return;
        }
        break;
    case Qt::Key_Escape:
        // The record's typing is undone; a second Escape reaches the window.
        if (m_model->dataset().isBeingEntered()) {
            cancelRecord();
            return;
        }
        break;
    default:
        break;
    }
    QTableView::keyPressEvent(e);
}
