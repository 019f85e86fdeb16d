// A transfer voucher of one debit and one credit entered through the voucher rules, for tests
// that need posted books to work on (the auditor, year end).
#pragma once

#include "base/money.h"
#include "ledger/voucherentry.h"

#include <QDate>
#include <gtest/gtest.h>

// Posts the voucher dated `date`; its number.
inline QString enterTransfer(MasterData &md, QDate date, const QString &debit, const QString &credit, Money amount)
{
    VoucherEntry v(md, VoucherKind::Transfer);
    EXPECT_EQ(v.add(), EntryResult::Done);
    EXPECT_EQ(v.setDate(date), EntryResult::Done);
    v.addLine({debit, amount, {}, {}, {}, {}, {}, {}, {}, {}});
    v.addLine({credit, {}, amount, {}, {}, {}, {}, {}, {}, {}});
    const QString no = v.number();
    EXPECT_EQ(v.save(), EntryResult::Done);
    return no;
}
