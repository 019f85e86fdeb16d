#include "shell/ui/translationmodel.h"

#include "shell/ui/columntitles.h"

TranslationModel::TranslationModel(UiTexts &texts, LanguageFiles files, QStringList fileNames, QObject *parent)
    : QAbstractTableModel(parent), m_files(std::move(files)), m_fileNames(std::move(fileNames)),
      m_modified(m_files.files.size(), false),
      m_titles(new ColumnTitles(texts, this,
                                {uiKey(u"TfmTranslationEditor.Grid1.Key"), uiKey(u"TfmTranslationEditor.Grid1.File"),
                                 uiKey(u"TfmTranslationEditor.Grid1.en"), uiKey(u"TfmTranslationEditor.Grid1.big5"),
                                 uiKey(u"TfmTranslationEditor.Grid1.gb")}))
{
    for (int f = 0; f < m_files.files.size(); ++f)
        for (int e = 0; e < m_files.files[f].entries().size(); ++e)
            m_rows.push_back({f, e});
}

const LanguageEntry &TranslationModel::entry(int row) const
{
    const auto [file, at] = m_rows[row];
    return m_files.files[file].entries()[at];
}

int TranslationModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TranslationModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnOf(Language::GB) + 1;
}

QVariant TranslationModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const LanguageEntry &e = entry(index.row());
    switch (index.column()) {
    case KeyColumn: return e.key;
    case FileColumn: return m_fileNames.value(m_rows[index.row()].first);
    default: return e.text(static_cast<Language>(index.column() - FirstLanguageColumn));
    }
}

QVariant TranslationModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_titles->title(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TranslationModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags shown = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return index.column() >= FirstLanguageColumn ? shown | Qt::ItemIsEditable : shown;
}

bool TranslationModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() < FirstLanguageColumn
        || index.row() >= m_rows.size())
        return false;
    const Language language = static_cast<Language>(index.column() - FirstLanguageColumn);
    const int file = m_rows[index.row()].first;
    const LanguageEntry &e = entry(index.row());
    if (e.text(language) == value.toString())
        return true;
    m_files.files[file].setText(e.key, language, value.toString());
    m_modified[file] = true;
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}
