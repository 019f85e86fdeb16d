// "Adjust Closing Stock Value": the period (the one holding today by default) and the closing
// stock value stored for it. "&OK" sets the value through the core, which moves the period's
// movement and the later balances by the difference; "&Cancel" leaves everything as it was.
#pragma once

#include "shell/ui/shellservices.h"

#include <QDialog>

class CodeLookupBox;
class QLineEdit;

class TfmClosingStock : public QDialog {
    Q_OBJECT
public:
    explicit TfmClosingStock(ShellServices services, QWidget *parent = nullptr);

    void BitBtnOKClick();

private:
    void showPeriod();

    ShellServices m_s;
    QString m_account;
    CodeLookupBox *m_period;
    QLineEdit *m_value;
};
