/*
 * Stamps a company record being inserted with the current data version.
 */
#include "books/companyrecord.h"

#include "store/dataset.h"

void setNewCompanyDefaults(Dataset &company)
{
    company.setValue(u"Ver", QString::fromLatin1(CurrentDataVersion));
}
