/*
 * Writes or deletes one journal row found by its journal and item number: an existing row is
 * edited, a missing one appended with its key set, then every other field is overwritten and
 * Source is always set to "GLTr". Deleting a row that is not there does nothing.
 */
#include "store/journalrows.h"

#include "store/dataset.h"

void writeJournalRow(Dataset &jnl, const JournalRow &row)
{
    if (jnl.findKey({row.jnlNo, row.itemNo})) {
        jnl.edit();
    } else {
        jnl.append();
        jnl.setValue(u"JnlNo", row.jnlNo);
        jnl.setValue(u"ItemNo", row.itemNo);
    }
    jnl.setValue(u"JnlDate", row.jnlDate);
    jnl.setValue(u"AccountCode", row.accountCode);
    jnl.setValue(u"Period", row.period);
    jnl.setValue(u"Remark", row.remark);
    jnl.setMoney(u"Dr", row.dr);
    jnl.setMoney(u"Cr", row.cr);
    jnl.setValue(u"VoucherType", row.voucherType);
    jnl.setValue(u"Source", QStringLiteral("GLTr"));
    jnl.post();
}

void deleteJournalRow(Dataset &jnl, const QString &jnlNo, double itemNo)
{
    if (jnl.findKey({jnlNo, itemNo}))
        jnl.remove();
}
