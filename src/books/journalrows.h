// The posted journal (Jnl.db): one row per posted voucher line, keyed by the voucher number and
// the line number. Written and removed through the data module's cached journal dataset, so a
// voucher's journal rows reach the database with the voucher.
#pragma once

#include "base/money.h"

#include <QDate>
#include <QString>

class Dataset;

struct JournalRow {
    QString jnlNo;
    double itemNo = 0;
    QDate jnlDate;
    QString accountCode;
    QString period;
    QString remark;
    Money dr;
    Money cr;
    QString voucherType; // "Gl", "IV", "EV"
};

// Inserts the row, or overwrites the one of the same voucher with the same JnlNo and ItemNo. A row
// of another kind of voucher under that key is never overwritten: RefusedValue "UsedBy". Ledger
// vouchers are the source "GLTr". The journal dataset stamps the row.
void writeJournalRow(Dataset &jnl, const JournalRow &row);

// Deletes the row (JnlNo, ItemNo) when there is one of this kind of voucher.
void deleteJournalRow(Dataset &jnl, const QString &jnlNo, double itemNo, const QString &voucherType);
