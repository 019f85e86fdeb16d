// The menu commands of backup, restore and the database tools, as the main window runs them
// after the rights gate and the exclusive-use test.
#pragma once

#include "shell/ui/shellservices.h"

class QWidget;

void openBackupWindow(ShellServices &services, QWidget *parent);
void openRestoreWindow(ShellServices &services, QWidget *parent);
void openVerifyAndRebuild(ShellServices &services, QWidget *parent);
// Both ask their two questions; when done, they say where the books as they were are kept and
// ask for the accounting year.
void emptyAllTransactionsCommand(ShellServices &services, QWidget *parent);
void clearAllDataCommand(ShellServices &services, QWidget *parent);
