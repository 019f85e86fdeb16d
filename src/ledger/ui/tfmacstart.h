// The accounting year dialog: the number of periods and the first day of the year give its last
// day; "&OK" stores them and lays the periods out anew through the core, and the session takes
// the new period count; Cancel keeps the year. Shown at first start, after year end and after
// the data is cleared.
#pragma once

#include "shell/ui/shellservices.h"

#include <QDialog>

class QDateEdit;
class QSpinBox;

class TfmACStart : public QDialog {
    Q_OBJECT
public:
    explicit TfmACStart(ShellServices services, QWidget *parent = nullptr);

    [[nodiscard]] QSpinBox *periodCountBox() const { return m_count; }
    [[nodiscard]] QDateEdit *startDateBox() const { return m_start; }
    [[nodiscard]] QDateEdit *endDateBox() const { return m_end; }

public Q_SLOTS:
    // "&OK" (Enter): stores the year and lays its periods out.
    void accept() override;
    // Cancel leaves the year as it was; books without a year yet take the one shown, since no
    // voucher can be entered without periods.
    void reject() override;

private:
    void countLeft();
    void showEndDate();

    ShellServices m_s;
    QSpinBox *m_count;
    QDateEdit *m_start;
    QDateEdit *m_end;
    bool m_yearNeeded;
};
