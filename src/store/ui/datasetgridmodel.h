// A grid over a dataset: one row per record of the view (a record being inserted shows last),
// the dataset's current record selected, typing into a cell edits that record through the
// dataset so every rule of the table runs. Column titles come from the window's texts.
#pragma once

#include "store/dataset.h"
#include "store/prompter.h"

#include <QAbstractTableModel>
#include <functional>

struct GridColumn {
    QString field;    // a field of the table, or a calculated or lookup field
    QString titleKey; // language-file key of the column title
    bool readOnly = false;
    QString format = {}; // a number format for the cell's display ("###,###,##0.0000"); empty: the field's own
};

class DatasetGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Translate = std::function<QString(const QString &key)>;
    // The most characters a text cell takes: the width of its field (0: no limit).
    static constexpr int MaxLengthRole = Qt::UserRole + 1;

    DatasetGridModel(Dataset &dataset, QVector<GridColumn> columns, Translate translate, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The row of the dataset's current record, -1 when there is none.
    [[nodiscard]] int currentRow() const;
    // Makes the record of a grid row current (posting a pending edit first, as moving does).
    bool moveToRow(int row);
    void retranslate();
    void reload();
    [[nodiscard]] Dataset &dataset() const { return m_ds; }

Q_SIGNALS:
    // A typed value was refused (not a number, too long, a rule's abort): the message says why;
    // empty after a rule's abort, whose rule has told the user.
    void refused(const Message &why);

private:
    [[nodiscard]] int fieldIndex(int column) const; // -1 for calculated and lookup fields
    [[nodiscard]] QVariant valueAt(int row, int column) const;

    Dataset &m_ds;
    QVector<GridColumn> m_columns;
    Translate m_translate;
    QVector<Dataset::ViewRow> m_rows;
    bool m_insertRow = false; // the record being inserted shows as the last row
};
