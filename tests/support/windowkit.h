// What window tests give the windows besides the books: the shipped interface texts and a
// settings file of the test's own; a window opened as the menu opens it, shown and active; and
// which of a record window's commands can be pressed.
// Only for tests/ui (it needs QtWidgets and QtTest).
#pragma once

#include "base/settings.h"
#include "shell/ui/shellservices.h"
#include "shell/ui/uitexts.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

struct WindowKit {
    UiTexts texts{LanguageFiles::loadFromFolder(QStringLiteral(TAMRIK_SOURCE_DATA_DIR))};
    QTemporaryDir iniDir;
    Settings settings{iniDir.filePath(QStringLiteral("NUVAR2.INI"))};
};

template <class Form>
std::unique_ptr<Form> openWindow(const ShellServices &services)
{
    auto form = std::make_unique<Form>(services);
    form->show();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    return form;
}

inline QWidget *child(QWidget *form, const char *name)
{
    return form->findChild<QWidget *>(QString::fromLatin1(name));
}

// Which of a record window's commands can be pressed, in button order.
inline QString enabledCommands(QWidget *form)
{
    QString enabled;
    for (const char *name : {"First", "BitBtnAdd", "BitBtnEdit", "BitBtnDelete", "BitBtnCancel", "BitBtnSave",
                             "BitBtnExit", "BitBtnSearch"})
        if (child(form, name)->isEnabled())
            enabled += QString::fromLatin1(name).remove(QStringLiteral("BitBtn")) + u' ';
    return enabled.trimmed();
}
