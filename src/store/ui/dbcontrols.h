// Controls bound to one field of a dataset's current record: they show the field, are editable
// only while the record is inserted or edited, and hand typed values to the dataset, so the
// field's rules run. A refused value (not a number, a rule's abort) is reported by refused().
#pragma once

#include "store/dataset.h"
#include "store/prompter.h"
#include "store/ui/datebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>

// The link between one control and one field.
class FieldBinding : public QObject {
    Q_OBJECT
public:
    FieldBinding(Dataset &dataset, const QString &field, QWidget *control, std::function<void()> show);
    [[nodiscard]] Dataset &dataset() const { return m_ds; }
    [[nodiscard]] const QString &field() const { return m_field; }
    [[nodiscard]] QVariant value() const { return m_ds.value(m_field); }
    [[nodiscard]] bool editable() const;
    // Stores a value unless it is the one shown; false when it was refused.
    bool commit(const QVariant &value);
    // Forces read-only whatever the state (a field the window never lets the user type into).
    void setAlwaysReadOnly(bool on);

Q_SIGNALS:
    void refused(const Message &why); // empty after a rule's abort: the rule has told the user

private:
    void refresh();

    Dataset &m_ds;
    QString m_field;
    QWidget *m_control;
    std::function<void()> m_show;
    bool m_alwaysReadOnly = false;
};

class DbEdit : public QLineEdit {
public:
    DbEdit(Dataset &dataset, const QString &field, QWidget *parent = nullptr);
    FieldBinding binding;

protected:
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void show();
    const FieldDef *m_def;
};

class DbCheckBox : public QCheckBox {
public:
    DbCheckBox(Dataset &dataset, const QString &field, QWidget *parent = nullptr);
    FieldBinding binding;
};

// A date box bound to a date field; an empty date shows blank.
class DbDateEdit : public DateBox {
public:
    DbDateEdit(Dataset &dataset, const QString &field, QWidget *parent = nullptr);
    FieldBinding binding;
};

class DbMemo : public QPlainTextEdit {
public:
    DbMemo(Dataset &dataset, const QString &field, QWidget *parent = nullptr);
    FieldBinding binding;

protected:
    void focusOutEvent(QFocusEvent *e) override;
};

// A drop-down of fixed entries (value, caption): account types and the like.
class DbComboBox : public QComboBox {
public:
    DbComboBox(Dataset &dataset, const QString &field, QWidget *parent = nullptr);
    void addEntry(const QString &caption, const QVariant &value);
    FieldBinding binding;

private:
    void show();
};
