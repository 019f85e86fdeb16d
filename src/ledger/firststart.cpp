#include "ledger/firststart.h"

#include "ledger/periods.h"
#include "store/dataset.h"

namespace firststart {

bool companyDetailsMissing(Database &db)
{
    Dataset company(db, u"company.db");
    company.open();
    return !company.first()
        || (company.string(u"EName").trimmed().isEmpty() && company.string(u"CurCode").trimmed().isEmpty());
}

bool companyHasStartDate(Database &db)
{
    Dataset company(db, u"company.db");
    company.open();
    return company.first() && company.date(u"StartDate").isValid();
}

bool needsAccountingYear(Database &db)
{
    return !companyHasStartDate(db) || periods::list(db).isEmpty();
}

} // namespace firststart
