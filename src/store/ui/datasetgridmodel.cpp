#include "store/ui/datasetgridmodel.h"

#include "store/refusedvalue.h"
#include "base/numberformat.h"
#include "store/fieldvalue.h"
#include "store/ui/fieldtext.h"

#include <algorithm>
#include <stdexcept>

DatasetGridModel::DatasetGridModel(Dataset &dataset, QVector<GridColumn> columns, Translate translate,
                                   QObject *parent)
    : QAbstractTableModel(parent), m_ds(dataset), m_columns(std::move(columns)), m_translate(std::move(translate))
{
    connect(&m_ds, &Dataset::changed, this, &DatasetGridModel::reload);
    reload();
}

void DatasetGridModel::reload()
{
    QVector<Dataset::ViewRow> rows = m_ds.isOpen() ? m_ds.viewRows() : QVector<Dataset::ViewRow>{};
    const bool insertRow = m_ds.state() == DatasetState::Insert;
    // The same records in the same order: only values changed (a field typed, a total summed).
    // The views keep their current cell and open editor.
    const bool sameRecords = insertRow == m_insertRow &&
        std::equal(rows.begin(), rows.end(), m_rows.begin(), m_rows.end(),
                   [](const Dataset::ViewRow &a, const Dataset::ViewRow &b) { return a.rid == b.rid; });
    if (sameRecords) {
        m_rows = std::move(rows);
        if (rowCount() > 0)
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        return;
    }
    beginResetModel();
    m_rows = std::move(rows);
    m_insertRow = insertRow;
    endResetModel();
}

int DatasetGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size()) + (m_insertRow ? 1 : 0);
}

int DatasetGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

int DatasetGridModel::fieldIndex(int column) const
{
    return m_ds.table().fieldIndex(m_columns[column].field);
}

int DatasetGridModel::currentRow() const
{
    if (m_insertRow)
        return int(m_rows.size());
    const qint64 rid = m_ds.currentRowId();
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].rid == rid)
            return i;
    return -1;
}

QVariant DatasetGridModel::valueAt(int row, int column) const
{
    // The current record shows its edit buffer, calculated and lookup fields come from the dataset.
    const int f = fieldIndex(column);
    if (row == currentRow() || f < 0)
        return row == currentRow() ? m_ds.value(m_columns[column].field) : QVariant();
    return m_rows[row].values[f];
}

QVariant DatasetGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int f = fieldIndex(index.column());
    const FieldDef *def = f >= 0 ? &m_ds.table().fields[f] : nullptr;
    const QVariant v = valueAt(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        if (!def)
            return v.metaType() == QMetaType::fromType<Money>() ? formatNumber(v.value<Money>(), u"#,##0.00")
                                                                : v.toString();
        if (const QString &format = m_columns[index.column()].format; !format.isEmpty() && !v.isNull())
            return formatNumber(v.toDouble(), format);
        return fieldtext::display(*def, v);
    case Qt::EditRole:
        return def ? fieldtext::editing(*def, v) : v.toString();
    case Qt::CheckStateRole:
        if (def && def->type == FieldType::Logical)
            return v.toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    case MaxLengthRole:
        return def ? fieldtext::maxLength(*def) : 0;
    case Qt::TextAlignmentRole:
        if (def && fieldtext::rightAligned(*def))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

Qt::ItemFlags DatasetGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags fl = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const int f = index.isValid() ? fieldIndex(index.column()) : -1;
    if (f < 0 || m_columns[index.column()].readOnly)
        return fl;
    if (m_ds.table().fields[f].type == FieldType::Logical)
        return fl | Qt::ItemIsUserCheckable;
    return fl | Qt::ItemIsEditable;
}

bool DatasetGridModel::moveToRow(int row)
{
    if (row == currentRow())
        return true;
    if (row < 0 || row >= m_rows.size())
        return false;
    return m_ds.gotoRowId(m_rows[row].rid);
}

bool DatasetGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int f = index.isValid() ? fieldIndex(index.column()) : -1;
    if (f < 0 || (role != Qt::EditRole && role != Qt::CheckStateRole))
        return false;
    const FieldDef &def = m_ds.table().fields[f];
    try {
        const QVariant typed = role == Qt::CheckStateRole ? QVariant(value.toInt() == Qt::Checked)
                                                          : fieldtext::parse(def, value.toString());
        if (!moveToRow(index.row()))
            return false;
        if (m_ds.state() == DatasetState::Browse)
            m_ds.edit();
        m_ds.setValue(def.name, typed);
        return true;
    } catch (const AbortOperation &) {
        Q_EMIT refused(Message());
    } catch (const std::invalid_argument &e) {
        Q_EMIT refused(refusalOf(e));
    }
    reload();
    return false;
}

QVariant DatasetGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_translate ? m_translate(m_columns[section].titleKey) : m_columns[section].titleKey;
}

void DatasetGridModel::retranslate()
{
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
}
