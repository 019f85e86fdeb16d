#include "store/ui/datasetgrid.h"

#include "store/abort.h"
#include "store/database.h"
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
    const QString code = m_model->index(m_model->currentRow(), 0).data(Qt::EditRole).toString().trimmed();
    if (code.isEmpty()) {
        // A new row nothing was typed in is left out, as if never started.
        if (d.state() == DatasetState::Insert && !m_typedInNewRow) {
            d.cancel();
            return true;
        }
        return refuseRow(Message::byKey(u"InputCode"));
    }
    try {
        d.post();
    } catch (const AbortOperation &) {
        showCurrent();
        return false;
    } catch (const DbError &e) {
        if (e.kind() == DbError::Kind::DuplicateKey)
            return refuseRow(Message::byKey(u"UsedBy", Message::Kind::Warning).with(code));
        showCurrent(); // a lock: the error handler tells, the cursor stays on the record
        throw;
    }
    return true;
}

bool DatasetGrid::refuseRow(const Message &why)
{
    m_prompter.show(why);
    m_syncing = true;
    selectionModel()->setCurrentIndex(m_model->index(m_model->currentRow(), 0), QItemSelectionModel::ClearAndSelect);
    m_syncing = false;
    scrollTo(currentIndex());
    return false;
}

void DatasetGrid::commitData(QWidget *editor)
{
    if (m_model->dataset().state() == DatasetState::Insert && !GridEntryDelegate::typedText(editor).trimmed().isEmpty())
        m_typedInNewRow = true;
    QTableView::commitData(editor);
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
    m_typedInNewRow = false;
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
        // Down from the last row stores it and starts the next.
        if (plain && (m_model->rowCount() == 0 || currentIndex().row() == m_model->rowCount() - 1)) {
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
        // On an empty grid the first key typed starts the first row, and goes into its cell.
        if (m_model->rowCount() == 0 && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
            !e->text().isEmpty() && e->text().front().isPrint() && !appendRecord())
            return;
        break;
    }
    QTableView::keyPressEvent(e);
}
