// The chart of accounts as a searchable list to pick an account from (F6 in a voucher grid):
// code and name, typing finds by either. Answers the code chosen, empty when cancelled.
#pragma once

#include "shell/ui/shellservices.h"

#include <QString>

class QWidget;

[[nodiscard]] QString chooseAccount(ShellServices &services, QWidget *parent, const QString &current);
