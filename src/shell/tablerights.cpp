// The tables and the windows and reports that list their rows, by the read IDs of the menu
// commands and report dialogs.
#include "shell/tablerights.h"

#include "shell/logon.h"
#include "shell/rights.h"
#include "shell/useroutcome.h"
#include "store/session.h"

#include <initializer_list>

namespace {

struct TableShownBy {
    const char *table; // the file name without its extension
    std::initializer_list<int> functions;
};

// Voucher entry 10000 (transfer, with the open invoices its payment lines choose from), 10100
// income, 10200 expense; the files 20000 chart, 21000 customers, 22000 vendors, 23150 classes,
// 23200 employees, 24000 currencies, 25000 payment methods, 26000 terms, 27000 system numbers,
// 28000 tax codes, 28100 user control, 28200 control accounts, 29000 company; the reports 30000
// to 35000 (chart list, daily transactions, account detail, trial balance, profit and loss,
// balance sheet), 39000 and 49000 the receivable and payable voucher lists, 40000 and 50000
// their journals, 41000 to 47000 the customer reports, 51000 to 53000 the vendor reports.
const TableShownBy ShownBy[] = {
    {"period", {}},
    {"acchart", {20000, 30000, 31000, 32000, 33000, 34000, 35000}},
    {"ACBal", {32000, 33000, 34000, 35000}},
    {"Jnl", {31000, 32000}},
    {"gl", {10000}},
    {"glitem", {10000}},
    {"IV", {10100}},
    {"IVItem", {10100}},
    {"EV", {10200}},
    {"EVItem", {10200}},
    {"client", {21000, 40000, 41000, 42000, 43000, 44000, 44500, 45000, 46000, 47000}},
    {"aropen", {21000}},
    {"Arunpay", {10000, 21000, 42000, 43000, 44500, 45000}},
    {"ARJNL", {39000, 40000, 44000, 45000}},
    {"ARPAID", {45000}},
    {"vendor", {22000, 50000, 51000, 52000, 53000}},
    {"ApOpen", {22000}},
    {"ApUnpay", {10000, 22000, 52000}},
    {"ApJnl", {49000, 50000}},
    {"Class", {23150}},
    {"Staff", {23200}},
    {"currency", {24000}},
    {"pmethods", {25000}},
    {"terms", {26000}},
    {"systemno", {27000}},
    {"tax", {28000}},
    {"AcDef", {28200}},
    {"company", {29000}},
    {"NUser", {UserControlFunction}},
    {"NRight", {UserControlFunction}},
};

} // namespace

QList<int> functionsShowingTable(QStringView fileName)
{
    const QStringView name = fileName.left(fileName.indexOf(u'.'));
    for (const TableShownBy &t : ShownBy)
        if (name.compare(QLatin1String(t.table), Qt::CaseInsensitive) == 0)
            return QList<int>(t.functions.begin(), t.functions.end());
    return {UserControlFunction};
}

bool tableReadGate(Database &db, const Session &session, Prompter &prompter, QStringView fileName)
{
    const QList<int> functions = functionsShowingTable(fileName);
    if (functions.isEmpty() || session.currentUserId == QLatin1String(SupervisorId))
        return true;
    for (const int function : functions)
        if (hasRight(db, session.currentUserId, function, Right::Read))
            return true;
    refuse(prompter, UserOutcome::NoRight);
    return false;
}
