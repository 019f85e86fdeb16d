// The main window: every menu command with its function ID passes the rights gate (and, for
// the commands that rewrite whole tables, the test that no other workstation runs), then opens
// its window modally. Commands whose windows do not exist yet are shown disabled.
#pragma once

#include "shell/ui/shellservices.h"

#include <QMainWindow>
#include <functional>

class QActionGroup;
class QComboBox;
class QLabel;
class QMenu;
class TfmLogon;

// Opens a command's window modally over the main window.
using OpenWindow = std::function<void(ShellServices &, QWidget *parent)>;

struct MenuCommand {
    QString key;          // caption key, also the action's object name after the dot
    int functionId = 0;   // 0: no rights gate
    bool exclusive = false;
    bool hidden = false;
    OpenWindow open;      // empty: the window does not exist yet
};

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    TMainForm(ShellServices services, TfmLogon &logon, QWidget *parent = nullptr);

    // Runs a command as its menu item does; answers whether its window was opened.
    bool runCommand(const MenuCommand &command);
    [[nodiscard]] QAction *action(const QString &objectName) const;
    void updateStatusLine();

private:
    QMenu *addMenu(QMenuBar *bar, const QString &key);
    QMenu *addSubMenu(QMenu *parent, const QString &key);
    QAction *addCommand(QMenu *menu, MenuCommand command);
    void buildMenus();
    void buildToolPanel();
    void buildLanguageMenu(QMenu *system);
    void setDefaultLanguage();
    void loginAsOtherUser();
    void exitProgram();
    void takeBackTheKeyboard();

    ShellServices m_s;
    TfmLogon &m_logon;
    QLabel *m_userPanel = nullptr;
    QLabel *m_pathPanel = nullptr;
    QActionGroup *m_languages = nullptr;
};
