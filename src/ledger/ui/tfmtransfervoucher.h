// Transfer Voucher Entry: the general journal entry, a header with number, date and remark and
// any number of lines each debiting or crediting one account; stored only when it balances.
// A line on the receivable or payable control account takes its invoice or payment in a
// dialog as it is posted; F5 in the grid shows the dialog of the current line.
#pragma once

#include "ledger/ui/tfmvoucher.h"
#include "receivables/ui/tfmglarapdialogs.h"

class TfmTransferVoucher : public TfmVoucher {
    Q_OBJECT
public:
    TfmTransferVoucher(ShellServices services, QWidget *parent = nullptr);
    ~TfmTransferVoucher() override;

private:
    void showLineDetails();

    TfmGlArApDialogs m_lineDetails;
};
