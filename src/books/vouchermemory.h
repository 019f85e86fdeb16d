// What the data module remembers between the events of the voucher being entered. One voucher
// is entered at a time, so one set serves every voucher kind.
#pragma once

#include <QString>

struct VoucherMemory {
    // The remark of the line posted most recently (first 50 characters): a new line starts with
    // it, so a remark typed once carries down the voucher.
    QString remark;
    // The ItemNo the next new line takes.
    int nextLineNumber = 1;
};
