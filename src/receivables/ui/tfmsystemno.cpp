/*
 * Shows the counter record as fourteen series fields, seven per column, and inserts a first record
 * when the table is empty. Closing posts an inserted record outright, while an existing one is
 * posted only after a Yes to the save question and otherwise has its changes dropped.
 */
#include "receivables/ui/tfmsystemno.h"

#include "books/masterdata.h"
#include "store/prompter.h"

TfmSystemNo::TfmSystemNo(ShellServices services, QWidget *parent)
    : SingleRecordForm(services, services.masterData->taSystemNo(), "TfmSystemNo", parent)
{
    // Ledger and receivable series on the left, the trading documents on the right.
    const char *const left[] = {"GLVoucherNo", "IncomeVoucherNo", "ExpenseVoucherNo", "ARVoucherNo",
                                "APVoucherNo", "InvoiceNo",       "InvoiceReturnNo"};
    const char *const right[] = {"PurchaseNo", "PurchaseReturnNo", "QuotationNo", "OrderNo",
                                 "PurchaseOrderNo", "DNNo", "StockTransferNo"};
    for (int i = 0; i < 7; ++i) {
        addField(QString::fromLatin1(left[i]), i, 0);
        addField(QString::fromLatin1(right[i]), i, 1);
    }
    if (record().isEmpty())
        record().insert(); // the counters start at their first values
    resize(700, 320);
}

bool TfmSystemNo::closeRecord()
{
    if (record().state() == DatasetState::Insert ||
        m_s.prompter.confirm(Message::byKey(u"SaveRecord")))
        return postRecord();
    // The window closes either way, since true is returned after the cancel.
    record().cancel();
    return true;
}
