// The logon form and the change-password dialog. The logon form lives for the whole run and is
// shown at start-up and for "Login as Other User"; Cancel ends the program.
#pragma once

#include <QDialog>

class Database;
class Prompter;
class QCheckBox;
class QComboBox;
class UiTexts;
class UpperCaseEdit;
struct Session;

class TPWChangeDlg : public QDialog {
    Q_OBJECT
public:
    TPWChangeDlg(Database &db, Session &session, Prompter &prompter, UiTexts &texts, QString userId,
                 QWidget *parent = nullptr);
    void accept() override; // OKBtn

private:
    Database &m_db;
    Session &m_session;
    Prompter &m_prompter;
    QString m_userId;
    UpperCaseEdit *m_old, *m_new, *m_verify;
};

class TfmLogon : public QDialog {
    Q_OBJECT
public:
    TfmLogon(Database &db, Session &session, Prompter &prompter, UiTexts &texts, QWidget *parent = nullptr);
    void accept() override; // BitBtn1

    [[nodiscard]] UpperCaseEdit *userName() const { return m_user; }
    [[nodiscard]] UpperCaseEdit *userPin() const { return m_pin; }

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    Database &m_db;
    Session &m_session;
    Prompter &m_prompter;
    UiTexts &m_texts;
    UpperCaseEdit *m_user, *m_pin;
    QCheckBox *m_changePin;
    QComboBox *m_language;
};
