// The ledger part of the opening sequence, after the logon: the period count as the period
// table holds it, the accounting year dialog while the company has no year or no periods, and
// the default chart offered ("AppendAC") while the chart is empty.
#pragma once

#include "shell/ui/shellservices.h"

class QWidget;

void setUpNewBooks(ShellServices &services, QWidget *owner);
