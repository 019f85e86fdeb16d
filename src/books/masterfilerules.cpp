#include "books/masterfilerules.h"

#include "books/recordstamp.h"
#include "shell/rights.h"
#include "books/chartaccounts.h"
#include "books/companyrecord.h"
#include "books/documentnumbers.h"
#include "books/masterdata.h"
#include "store/prompter.h"
#include "store/session.h"

namespace {

// A handler that lets the operation go on only when the logged-on user has the right; the
// gate shows "NoRight" otherwise.
Dataset::Handler gate(MasterData &md, int functionId, Right right)
{
    return [&md, functionId, right](Dataset &) {
        if (!rightsGate(md.database(), md.session(), md.prompter(), functionId, right))
            abortOperation();
    };
}

void guardAll(MasterData &md, Dataset &table, int functionId)
{
    table.beforeInsert = gate(md, functionId, Right::New);
    table.beforeEdit = gate(md, functionId, Right::Edit);
    table.beforeDelete = gate(md, functionId, Right::Delete);
}

} // namespace

void hangMasterFileRules(MasterData &md)
{
    using namespace masterfunctions;
    Session &session = md.session();
    Prompter &prompter = md.prompter();

    guardAll(md, md.taCurrency(), Currencies);
    guardAll(md, md.taPayment(), PaymentMethods);
    guardAll(md, md.taTerms(), PaymentTerms);
    guardAll(md, md.taCClass(), CustomerClasses);
    // Tax codes are guarded when made and deleted; editing one needs no right.
    md.taTax().beforeInsert = gate(md, TaxCodes, Right::New);
    md.taTax().beforeDelete = [&prompter, deleteRight = gate(md, TaxCodes, Right::Delete)](Dataset &tax) {
        deleteRight(tax);
        if (!prompter.confirm(Message::byKey(u"DeleteRecord")))
            abortOperation();
    };
    md.taAcDef().beforeEdit = gate(md, ControlAccounts, Right::Edit);
    // The program itself stamps the data version into the company record, whoever is logged on.
    md.taCompany().beforeEdit = [&session, editRight = gate(md, Company, Right::Edit)](Dataset &company) {
        if (!session.systemUpdating)
            editRight(company);
    };
    md.taCompany().onNewRecord = [](Dataset &company) { setNewCompanyDefaults(company); };

    // A new currency starts at rate 1 (the table's default); a rate must stay above zero.
    md.taCurrency().beforePost = [&prompter](Dataset &currency) {
        if (!(currency.number(u"CurRate") > 0)) {
            prompter.show(Message::byKey(u"InvalidCurRate", Message::Kind::Warning));
            abortOperation();
        }
    };
    // A payment method pays from or into an account of the chart.
    md.taPayment().beforePost = [&md](Dataset &method) {
        const QString account = method.string(u"AccountCode");
        if (!account.trimmed().isEmpty() && !requireChartAccount(md.database(), md.prompter(), account))
            abortOperation();
    };
    md.taSystemNo().onNewRecord = [](Dataset &counters) {
        for (const documentnumbers::FirstValue &first : documentnumbers::firstValues())
            counters.setValue(first.counter, first.value);
    };

    for (Dataset *d : {&md.taClient(), &md.taVendor(), &md.taCurrency(), &md.taTerms(), &md.taPayment(), &md.taTax(),
                       &md.taStaff(), &md.taCClass(), &md.taVClass(), &md.taAcDef(), &md.taSystemNo()}) {
        d->afterInsert = [&session](Dataset &r) { stampRecord(r, session); };
        d->afterEdit = [&session](Dataset &r) { stampRecord(r, session); };
    }
}
