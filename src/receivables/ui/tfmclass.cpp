#include "receivables/ui/tfmclass.h"

#include "store/ui/datasetgrid.h"

TfmClass::TfmClass(ShellServices services, QWidget *parent)
    : ReferenceGridForm(services, referencefiles::GridFile::Classes, "TfmClass", parent)
{
    grid()->setConfirmDeletes(false);
}
