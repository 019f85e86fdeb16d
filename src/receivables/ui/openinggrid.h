// The grid of a party's opening invoices, made for the keyboard: Enter (or Tab) moves from
// column to column and, past the last one, posts the row and goes on to the next, starting a new
// row after the last; Delete removes a row without asking. The currency column takes only a
// listed currency. Everything else is the dataset grid's: rows are posted through the data
// module, so the opening-invoice rules hold, and a row a rule refuses keeps the cursor.
#pragma once

#include "store/ui/datasetgrid.h"

class OpeningGrid : public DatasetGrid {
    Q_OBJECT
public:
    OpeningGrid(Dataset &rows, QVector<GridColumn> columns, DatasetGridModel::Translate translate,
                QList<LookupEntry> currencies, Prompter &prompter, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void advance();
    void back();

    bool m_cellRefused = false; // the value of the cell being left was refused
};
