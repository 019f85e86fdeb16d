// The employee (salesman) file: one employee at a time in code order, with Add, Edit, Delete,
// Cancel and Save through the employee procedures of the core (their rights, questions, code
// proposal and checks), the navigator and the search list. Sex is chosen as Female or Male and
// stored as F or M.
#pragma once

#include "shell/ui/recordcommands.h"
#include "shell/ui/shellservices.h"

#include <QDialog>
#include <memory>

class DbComboBox;
class DbEdit;
class QToolButton;
class StaffEntry;

class TfmStaff : public QDialog {
    Q_OBJECT
public:
    explicit TfmStaff(ShellServices services, QWidget *parent = nullptr);
    ~TfmStaff() override;

public Q_SLOTS:
    void reject() override; // closing while an employee is entered runs Cancel first

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BitBtnAddClick();
    void BitBtnEditClick();
    void BitBtnDeleteClick();
    bool BitBtnCancelClick();
    void BitBtnSaveClick();
    void BitBtnSearchClick();
    void showList();
    void updateState();
    void retranslateSexes();

    ShellServices m_s;
    std::unique_ptr<StaffEntry> m_entry;
    bool m_opened = false; // the window opened the employee table
    DbEdit *m_code;
    DbEdit *m_cname;
    DbComboBox *m_sex;
    QToolButton *m_search;
    RecordCommands m_commands;
};
