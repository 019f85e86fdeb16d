// What the data module remembers between the events of the voucher being entered. One voucher
// is entered at a time, so one set serves every voucher kind.
#pragma once

#include "books/documentnumbers.h"

#include <QList>
#include <QString>

struct VoucherMemory {
    // The remark of the line posted most recently (first 50 characters): a new line starts with
    // it, so a remark typed once carries down the voucher.
    QString remark;
    // The ItemNo the next new line takes.
    int nextLineNumber = 1;
    // Invoice numbers the voucher's lines took from their counters: handed back, latest first,
    // when the voucher is given up.
    struct ReservedNumber {
        documentnumbers::Series series;
        QString number;
    };
    QList<ReservedNumber> reservedInvoices;
};
