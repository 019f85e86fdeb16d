// A drop-down bound to a field that holds a code of a reference table (currency, class, payment
// term, payment method, salesman, a customer): the list shows each code with its other columns,
// the closed box the code and its description. Only a listed code can be chosen and no key
// clears the box; a stored code the table no longer holds still shows, so looking loses nothing.
#pragma once

#include "store/ui/dbcontrols.h"

#include <QComboBox>
#include <QStringList>

class Database;
class QStandardItemModel;

class DbReferenceDropDown : public QComboBox {
public:
    DbReferenceDropDown(Dataset &dataset, const QString &field, QWidget *parent = nullptr);

    // The rows of a table in key order, the given fields of each, the code first.
    [[nodiscard]] static QVector<QStringList> tableRows(Database &db, QStringView table, const QStringList &fields);

    void setEntries(const QVector<QStringList> &rows);
    // The column the closed box shows beside the code (the second one unless told).
    void setNameColumn(int column) { m_nameColumn = column; }
    FieldBinding binding;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    void show();
    QStandardItemModel *m_entries;
    int m_nameColumn = 1;
};
