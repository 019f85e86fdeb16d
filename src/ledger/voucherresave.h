// "&Re-save All Voucher": every stored voucher of a kind is opened, given the period of its date
// again, each of its lines edited and posted, and the header posted, voucher by voucher, each in
// its own transaction. The lines' remembered accounts, periods and amounts equal their new ones,
// so no balance moves; what is written again is each line's journal row and the header totals.
// The re-posting flag is set throughout: no receivable or payable dialogs, no locked-period test,
// open items and customer and vendor balances left alone.
#pragma once

#include "books/voucherkinds.h"

#include <QString>
#include <functional>

class MasterData;

struct ResaveResult {
    enum class Outcome { Declined, Done, Stopped };
    Outcome outcome = Outcome::Declined;
    int resaved = 0;
    // Stopped: the voucher whose date lies in no period ("NotInPeriod" shown); it and the ones
    // after it are left as they were, the ones before it are re-saved.
    QString stoppedAt;
};

// Told before each voucher: how many are done, how many there are, the voucher's number.
using ResaveProgress = std::function<void(int done, int total, const QString &number)>;

// Asks "ReSave" first. No voucher may be in entry on the data module meanwhile. A failing write
// throws; the vouchers before it stay re-saved.
ResaveResult resaveAllVouchers(MasterData &md, VoucherKind kind, const ResaveProgress &progress = {});
