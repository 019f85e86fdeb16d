// Choosing a code from a list of codes with their names (accounts, customers, ...): a drop-down
// box that completes a typed code and lists code and name side by side, the same box bound to a
// field, and a grid delegate that edits a column with it. Enter and Tab in a grid cell commit the
// cell and ask the grid for the next one; choosing from the list does the same.
#pragma once

#include "store/ui/dbcontrols.h"

#include <QComboBox>
#include <QStyledItemDelegate>
#include <functional>

class QStandardItemModel;

struct LookupEntry {
    QString code;
    QString name;
};

class CodeLookupBox : public QComboBox {
    Q_OBJECT
public:
    explicit CodeLookupBox(QWidget *parent = nullptr);

    void setEntries(const QList<LookupEntry> &entries);
    // The code the typed text stands for: a listed code typed in any letter case, else the only
    // listed code that starts with it, else the text as typed.
    [[nodiscard]] QString code() const;
    void setCode(const QString &code);

Q_SIGNALS:
    // A code picked from the list.
    void chosen(const QString &code);

private:
    QStandardItemModel *m_entries;
};

// A lookup box bound to a field of a dataset's current record.
class DbCodeLookup : public CodeLookupBox {
public:
    DbCodeLookup(Dataset &dataset, const QString &field, QWidget *parent = nullptr);
    FieldBinding binding;

protected:
    void focusOutEvent(QFocusEvent *e) override;

private:
    void show();
};

// The editing of a grid's cells: lookup columns get a lookup box, the others the usual editor
// (right-aligned where the cell is). Enter, Return and Tab commit and close the editor with
// the hint EditNextItem, choosing from a lookup list too, so the grid moves on; Backtab gives
// EditPreviousItem.
class GridEntryDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Entries = std::function<QList<LookupEntry>()>;
    explicit GridEntryDelegate(QObject *parent = nullptr) : QStyledItemDelegate(parent) {}

    void setLookup(int column, Entries entries);
    // The next editor opened shows the text last handed to the model instead of the cell's
    // value: a refused entry, back for correction as it was typed.
    void reopenWithLastTyped() { m_typed = m_lastTyped; }
    // The text an editor holds.
    [[nodiscard]] static QString typedText(QWidget *editor);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void commitAndMove(QWidget *editor, EndEditHint hint);
    QHash<int, Entries> m_lookups;
    mutable QString m_lastTyped; // the text of the last editor committed
    mutable QString m_typed;     // the text the next editor opens with
    bool m_committing = false; // a refusal's message box takes the focus meanwhile
};
