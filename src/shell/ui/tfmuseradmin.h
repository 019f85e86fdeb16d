// User security maintenance: pick a user, tick the rights of each function, add a user or
// delete one. Every change passes the rights gate of user control in the core; the window only
// shows the rows and hands the ticks over.
#pragma once

#include "shell/ui/shellservices.h"

#include <QDialog>
#include <array>

class QComboBox;
class QTableView;
class UserRightsModel;

class TfmUserAdmin : public QDialog {
    Q_OBJECT
public:
    explicit TfmUserAdmin(ShellServices services, QWidget *parent = nullptr);

private:
    // Refills the selector and shows the user (the first one when it is not there).
    void showUsers(const QString &selected);
    void btnNewUserClick();
    void btnDelUserClick();
    void wwDBGrid1TitleButtonClick(int column);

    ShellServices m_s;
    QComboBox *m_user;
    QTableView *m_grid;
    UserRightsModel *m_rights;
    // The next title click of a right's column sets it on when false, off when true.
    std::array<bool, 5> m_columnSet{};
};
