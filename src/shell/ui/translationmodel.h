// The table of the translation editor: every key of the language files, in file order, with
// the file it lives in and its text in each language. It edits a copy of the files, so the
// program's texts change only when the editor saves.
#pragma once

#include "base/languagefile.h"

#include <QAbstractTableModel>
#include <QVector>
#include <utility>

class ColumnTitles;
class UiTexts;

class TranslationModel : public QAbstractTableModel {
public:
    enum Column { KeyColumn, FileColumn, FirstLanguageColumn };
    [[nodiscard]] static int columnOf(Language l) { return FirstLanguageColumn + static_cast<int>(l); }

    // fileNames: the name of each of files.files, in the same order.
    TranslationModel(UiTexts &texts, LanguageFiles files, QStringList fileNames, QObject *parent = nullptr);

    [[nodiscard]] const LanguageFiles &files() const { return m_files; }
    [[nodiscard]] bool isModified(int file) const { return m_modified.value(file); }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    [[nodiscard]] const LanguageEntry &entry(int row) const;

    LanguageFiles m_files;
    QStringList m_fileNames;
    QVector<std::pair<int, int>> m_rows; // file, entry
    QVector<bool> m_modified;            // by file
    ColumnTitles *m_titles;
};
