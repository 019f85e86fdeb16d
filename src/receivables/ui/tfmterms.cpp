/*
 * Adds nothing to ReferenceGridForm beyond choosing the Terms grid file.
 */
#include "receivables/ui/tfmterms.h"

TfmTerms::TfmTerms(ShellServices services, QWidget *parent)
    : ReferenceGridForm(services, referencefiles::GridFile::Terms, "TfmTerms", parent)
{
}
