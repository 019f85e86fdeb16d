// The accounting periods of the year in a grid: only a period's Active tick can be changed (a
// locked period refuses vouchers dated in it), stored at once for every workstation; Ctrl+Delete
// removes a period after "Delete record?".
#pragma once

#include "shell/ui/shellservices.h"

#include <QDialog>

class QStandardItemModel;
class QTableView;

class TfmPeriod : public QDialog {
    Q_OBJECT
public:
    explicit TfmPeriod(ShellServices services, QWidget *parent = nullptr);

    [[nodiscard]] QTableView *grid() const { return m_grid; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPeriods();
    void retranslateTitles();
    void activeTicked(int row);
    void deleteCurrentPeriod();

    ShellServices m_s;
    QStandardItemModel *m_periods;
    QTableView *m_grid;
};
