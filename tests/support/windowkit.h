// What window tests give the windows besides the books: the shipped interface texts and a
// settings file of the test's own; and a window opened as the menu opens it, shown and active.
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
