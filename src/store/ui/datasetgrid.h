// An editable grid bound straight to a table's dataset, as the small reference files are kept:
// a cell typed into puts its record into edit; leaving the row (Up, Down, Insert, a click on
// another row) posts it, and a row refused keeps the cursor with the reason shown: a rule's
// abort, an empty code ("InputCode"), a code another row holds ("UsedBy"). Insert, or Down on
// the last row, starts a new record; on an empty grid typing starts one. Escape drops the
// changes of the current record; Ctrl+Del deletes it ("Delete record?" first unless the window
// says not to ask). A new row nothing was typed in is dropped, not stored.
#pragma once

#include "store/ui/codelookup.h"
#include "store/ui/datasetgridmodel.h"

#include <QTableView>

class Prompter;

class DatasetGrid : public QTableView {
    Q_OBJECT
public:
    DatasetGrid(Dataset &dataset, QVector<GridColumn> columns, DatasetGridModel::Translate translate,
                Prompter &prompter, QWidget *parent = nullptr);

    [[nodiscard]] DatasetGridModel &records() const { return *m_model; }
    [[nodiscard]] GridEntryDelegate &delegate() const { return *m_delegate; }
    void setConfirmDeletes(bool ask) { m_confirmDeletes = ask; }

    // Posts the record being entered (the cell being typed in first); false when it was refused
    // (the user told why) and it stays for correction.
    bool settle();
    // Starts a new record at the end; false when refused.
    bool appendRecord();
    void deleteRecord();
    void cancelRecord();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void commitData(QWidget *editor) override;

private:
    void showCurrent();
    // Keeps the cursor on the code of the record being entered and says why it stays.
    bool refuseRow(const Message &why);

    Prompter &m_prompter;
    DatasetGridModel *m_model;
    GridEntryDelegate *m_delegate;
    bool m_confirmDeletes = true;
    bool m_syncing = false; // the grid itself is setting the current cell
    bool m_typedInNewRow = false; // a cell of the record being inserted was typed into
};
