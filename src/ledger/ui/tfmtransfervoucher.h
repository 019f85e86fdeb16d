// Transfer Voucher Entry: the general journal entry, a header with number, date and remark and
// any number of lines each debiting or crediting one account; stored only when it balances.
#pragma once

#include "ledger/ui/tfmvoucher.h"

class TfmTransferVoucher : public TfmVoucher {
    Q_OBJECT
public:
    TfmTransferVoucher(ShellServices services, QWidget *parent = nullptr);
};
