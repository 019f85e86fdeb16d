// The year end window: the end date (the company's year end to begin with), a status line and a
// bar that follow the run, "&OK" to close the year and "E&xit". The run itself is the core's
// (ledger/yearend.h); the window closes when it has finished.
#pragma once

#include "shell/ui/shellservices.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QProgressBar;

class TfmYearEnd : public QDialog {
public:
    TfmYearEnd(ShellServices services, QWidget *parent = nullptr);

    // The menu command: "YearEnd" and "ConfirmYearEnd" asked first, the window only after two Yes.
    static void openAfterConfirmations(ShellServices &services, QWidget *parent);

    void BitBtnOKClick();

private:
    ShellServices m_s;
    QDateEdit *m_endDate;
    QLabel *m_status;
    QProgressBar *m_bar;
};
