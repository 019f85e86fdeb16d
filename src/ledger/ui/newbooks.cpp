#include "ledger/ui/newbooks.h"

#include "ledger/defaultchart.h"
#include "ledger/firststart.h"
#include "ledger/periods.h"
#include "ledger/ui/tfmacstart.h"
#include "store/prompter.h"
#include "store/session.h"

void setUpNewBooks(ShellServices &services, QWidget *owner)
{
    // Another workstation may have laid the year out while this one waited at the logon.
    services.session.periodCount = periods::periodCount(services.db);
    if (firststart::needsAccountingYear(services.db))
        TfmACStart(services, owner).exec();
    if (defaultchart::chartIsEmpty(services.db) && services.prompter.confirm(Message::byKey(u"AppendAC")))
        defaultchart::seed(*services.masterData);
}
