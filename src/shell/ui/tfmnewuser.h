// The new-user form: an ID, a password and its verification. The core checks them, stores the
// user and gives it a rights row without rights for every function.
#pragma once

#include "shell/ui/shellservices.h"

#include <QDialog>

class UpperCaseEdit;

class TfmNewUser : public QDialog {
    Q_OBJECT
public:
    explicit TfmNewUser(ShellServices services, QWidget *parent = nullptr);
    void accept() override; // BitBtn1

    // The ID of the user the form stored; empty until then.
    [[nodiscard]] const QString &addedUser() const { return m_added; }

private:
    ShellServices m_s;
    UpperCaseEdit *m_name, *m_pin, *m_verify;
    QString m_added;
};
