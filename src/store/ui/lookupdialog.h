// A list to pick one row from, with a search box: typing keeps the rows that contain the text in
// any column, Up and Down move through them, Enter or a double click takes the row. Used for the
// chart of accounts (F6 in a voucher grid) and the search list of vouchers. The caller gives the
// rows as texts, the column titles, and which columns are amounts (right-aligned); the first
// column is the row's key.
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

class LookupDialog : public QDialog {
    Q_OBJECT
public:
    struct Column {
        QString title;
        bool amount = false;
    };

    explicit LookupDialog(QWidget *parent = nullptr);

    void setColumns(const QVector<Column> &columns);
    void setRows(const QVector<QStringList> &rows);
    // Selects the row with this key, or the first key at or after it.
    void selectKey(const QString &key);
    // The key of the row taken; empty when the dialog was cancelled or nothing was selected.
    [[nodiscard]] QString chosenKey() const;

    // For the window's captions: the search label and the buttons.
    [[nodiscard]] QLabel *findLabel() const { return m_findLabel; }
    [[nodiscard]] QPushButton *okButton() const { return m_ok; }
    [[nodiscard]] QPushButton *cancelButton() const { return m_cancel; }
    [[nodiscard]] QLineEdit *searchBox() const { return m_search; }
    [[nodiscard]] QTableView *list() const { return m_list; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void filter(const QString &text);

    QStandardItemModel *m_rows;
    QSortFilterProxyModel *m_shown;
    QTableView *m_list;
    QLineEdit *m_search;
    QLabel *m_findLabel;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};
