#include "receivables/ui/tfmmethod.h"

#include "books/masterdata.h"
#include "store/ui/datasetgrid.h"

TfmMethod::TfmMethod(ShellServices services, QWidget *parent)
    : ReferenceGridForm(services, referencefiles::GridFile::Methods, "TfmMethod", parent)
{
    Dataset &chart = m_s.masterData->taACChart();
    useTable(chart);
    const int accountColumn = int(referencefiles::gridFile(referencefiles::GridFile::Methods).fields.indexOf(u"AccountCode")) + 1;
    grid()->delegate().setLookup(accountColumn, [&chart] {
        const TableDef &t = chart.table();
        const int code = t.fieldIndex(u"AccountCode"), name = t.fieldIndex(u"AccountName");
        QList<LookupEntry> accounts;
        for (const Dataset::ViewRow &r : chart.viewRows())
            accounts.append({r.values[code].toString(), r.values[name].toString()});
        return accounts;
    });
}
