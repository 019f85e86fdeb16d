// The line grid of the voucher windows, made for entering lines by keyboard: Enter (or Tab)
// moves from column to column and, past the last one, posts the line and starts the next at the
// end; the amount columns propose what balances the voucher as the cursor enters them; Delete
// removes a line; Down on the last line starts a new one. Lines are posted through the data
// module's line rules: a line a rule refuses keeps the cursor for correction (a refused amount
// stays in its cell as typed, an account the chart lacks sends it to the code), a line without
// account vanishes. The grid is editable only while a voucher is being entered.
#pragma once

#include "store/ui/codelookup.h"
#include "store/ui/datasetgridmodel.h"

#include <QHash>
#include <QTableView>

class VoucherEntry;

class VoucherGrid : public QTableView {
    Q_OBJECT
public:
    // The first column is the account code; read-only columns are passed over by Enter.
    VoucherGrid(VoucherEntry &entry, QVector<GridColumn> columns, DatasetGridModel::Translate translate,
                QWidget *parent = nullptr);

    // The chart: the code column's list and the names shown beside the codes.
    void setAccounts(const QList<LookupEntry> &chart);
    void setEditing(bool on);
    [[nodiscard]] DatasetGridModel &lines() const { return *m_model; }
    // Hands a cell being typed into to its line (Save pressed while typing).
    void commitOpenEditor();
    // Before the header changes under the lines: the line being typed is posted (an empty one
    // vanishes). False when a rule refused it; it stays for correction.
    bool settleLine();
    // F6 came back with an account: the current line takes it (a new line when there is none)
    // and the cursor moves to the column after the code.
    void takeAccount(const QString &code);
    // Starts a line at the end (the voucher must be ready for lines); false when refused.
    bool appendLine();
    // A line a rule refused: one on an account the chart does not hold goes back to its account
    // cell, the typed code ready to be typed over.
    void showRefusedLine();

Q_SIGNALS:
    // Entering the lines was refused ("DebitCode", "DebitAmount", a date in no period): the
    // window puts the focus where the missing value goes.
    void linesRefused();
    // F6: the window opens the chart and calls takeAccount() with the account chosen.
    void chartRequested();
    // F5: the window shows the invoice or payment of the current line.
    void lineDetailsRequested();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    [[nodiscard]] int editableColumn(int from, int step) const; // -1 when there is none
    [[nodiscard]] int columnOf(const QString &field) const;
    bool postLine();
    bool moveToLine(int row);
    void advance();
    void back();
    void deleteLine();
    void propose(int column);
    void restoreCurrent();
    void setCurrentCell(int row, int column);

    VoucherEntry &m_entry;
    QVector<GridColumn> m_columns;
    DatasetGridModel *m_model;
    GridEntryDelegate *m_delegate;
    QList<LookupEntry> m_chart;
    bool m_editing = false;
    bool m_syncing = false;  // the grid itself is setting the current cell
    bool m_checking = false; // entering the lines is being checked
    bool m_cellRefused = false; // the value of the cell being left was refused
    int m_column = 0;        // the column the cursor stands in
};
