#include "receivables/ui/tfmcompany.h"

#include "books/masterdata.h"

TfmCompany::TfmCompany(ShellServices services, QWidget *parent)
    : SingleRecordForm(services, services.masterData->taCompany(), "TfmCompany", parent)
{
    addField(QStringLiteral("EName"), 0, 0, 2);
    addField(QStringLiteral("EAdd1"), 1, 0, 2);
    addField(QStringLiteral("EAdd2"), 2, 0, 2, false);
    addField(QStringLiteral("EAdd3"), 3, 0, 2, false);
    addField(QStringLiteral("TeleNo"), 4, 0);
    addField(QStringLiteral("FaxNo"), 4, 1);
    addField(QStringLiteral("Http"), 5, 0, 2);
    addField(QStringLiteral("EMail"), 6, 0, 2);
    resize(600, 300);
}
