// A payment on a transfer voucher line against one open invoice: a customer's on a receivable
// credit line, a payment to a vendor on a payable debit line. The invoice is chosen from the
// open invoices of every customer (vendor), and brings its party, dates, amount and what was
// paid of it into the line; OK refuses a line without invoice ("SelectInv") and a payment beyond
// what the invoice still owes ("OverPaid"); Cancel closes without asking.
#pragma once

#include "receivables/ui/tfmglarapline.h"

class DbEdit;
class DbReferenceDropDown;

class TfmGlArApPayment : public TfmGlArApLine {
    Q_OBJECT
protected:
    TfmGlArApPayment(ShellServices services, PartyKind kind, const char *form, QWidget *parent);

    void prepare() override;
    bool lineAccepted() override;

private:
    [[nodiscard]] QString paymentField() const { return isCustomer() ? QStringLiteral("Cr") : QStringLiteral("Dr"); }
    void invoiceChosen();
    void retitleInvoices();

    DbReferenceDropDown *m_invoices;
    DbEdit *m_payment;
};
