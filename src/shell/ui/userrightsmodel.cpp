#include "shell/ui/userrightsmodel.h"

#include "shell/ui/columntitles.h"
#include "shell/ui/uitexts.h"

UserRightsModel::UserRightsModel(ShellServices services, QObject *parent)
    : QAbstractTableModel(parent), m_s(services),
      m_titles(new ColumnTitles(m_s.texts, this,
                                {uiKey(u"TfmUserAdmin.wwDBGrid1.Name"), uiKey(u"TfmUserAdmin.wwDBGrid1.Read"),
                                 uiKey(u"TfmUserAdmin.wwDBGrid1.New"), uiKey(u"TfmUserAdmin.wwDBGrid1.Edit"),
                                 uiKey(u"TfmUserAdmin.wwDBGrid1.Delete"), uiKey(u"TfmUserAdmin.wwDBGrid1.Approve")}))
{
    // The function names come in three languages.
    connect(&m_s.texts, &UiTexts::languageChanged, this, [this] {
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0, FunctionColumn), index(rowCount() - 1, FunctionColumn), {Qt::DisplayRole});
    });
}

void UserRightsModel::setUser(const QString &userId)
{
    beginResetModel();
    m_user = userId;
    m_rows = userId.isEmpty() ? QVector<FunctionRights>{} : userRights(m_s.db, userId);
    endResetModel();
}

bool UserRightsModel::setForAll(Right right, bool on)
{
    if (m_user.isEmpty() || setRightForAll(m_s.db, m_s.session, m_s.prompter, m_user, right, on) != UserOutcome::Done)
        return false;
    for (FunctionRights &row : m_rows)
        row.granted[static_cast<size_t>(right)] = on;
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, columnOf(right)), index(rowCount() - 1, columnOf(right)), {Qt::CheckStateRole});
    return true;
}

int UserRightsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int UserRightsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnOf(Right::Approve) + 1;
}

QString UserRightsModel::functionName(const FunctionRights &row) const
{
    const QString &name = m_s.texts.language() == Language::Big5 ? row.cName
                          : m_s.texts.language() == Language::GB ? row.gName
                                                                 : row.name;
    return name.isEmpty() ? row.name : name;
}

QVariant UserRightsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const FunctionRights &row = m_rows[index.row()];
    if (index.column() == FunctionColumn)
        return role == Qt::DisplayRole ? QVariant(functionName(row)) : QVariant();
    if (role == Qt::CheckStateRole)
        return row.has(rightOf(index.column())) ? Qt::Checked : Qt::Unchecked;
    return {};
}

QVariant UserRightsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_titles->title(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags UserRightsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags shown = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return index.column() == FunctionColumn ? shown : shown | Qt::ItemIsUserCheckable;
}

bool UserRightsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() == FunctionColumn
        || index.row() >= m_rows.size())
        return false;
    FunctionRights &row = m_rows[index.row()];
    const Right right = rightOf(index.column());
    const bool on = value.toInt() == Qt::Checked;
    const bool done = setRights(m_s.db, m_s.session, m_s.prompter, m_user, row.functionId, {right}, on)
                      == UserOutcome::Done;
    if (done)
        row.granted[static_cast<size_t>(right)] = on;
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole}); // a refused tick is painted back as it was
    return done;
}
