/*
 * Writes and removes journal rows through the cached journal dataset, finding each row by voucher
 * number and line number. A row is touched only when its VoucherType matches the caller's: a write
 * raises RefusedValue on a mismatch, and a delete quietly does nothing.
 */
#include "books/journalrows.h"

#include "store/dataset.h"
#include "store/refusedvalue.h"

void writeJournalRow(Dataset &jnl, const JournalRow &row)
{
    if (jnl.findKey({row.jnlNo, row.itemNo})) {
        if (jnl.string(u"VoucherType") != row.voucherType) // another kind's voucher holds the number
            throw RefusedValue(Message::byKey(u"UsedBy", Message::Kind::Warning).with(row.jnlNo));
        jnl.edit();
    } else {
        // A new row gets its key fields here; an existing row keeps the key it was found by.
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

void deleteJournalRow(Dataset &jnl, const QString &jnlNo, double itemNo, const QString &voucherType)
{
    if (jnl.findKey({jnlNo, itemNo}) && jnl.string(u"VoucherType") == voucherType)
        jnl.remove();
}
