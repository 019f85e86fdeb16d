// A new invoice on a transfer voucher line: a customer's on a receivable debit line, a vendor's
// on a payable credit line. A new line without number takes the next number of its series as the
// dialog shows, and the counter moves past it at once; the number is checked against the open
// items as the field is left and on OK (the question offers the first free one); Cancel, once
// confirmed, hands the number back while it is still the latest one reserved.
#pragma once

#include "books/documentnumbers.h"
#include "receivables/ui/tfmglarapline.h"

class DbDateEdit;
class DbEdit;
class DbReferenceDropDown;

class TfmGlArApInvoice : public TfmGlArApLine {
    Q_OBJECT
protected:
    TfmGlArApInvoice(ShellServices services, PartyKind kind, const char *form, QWidget *parent);

    void prepare() override;
    bool lineAccepted() override;
    bool cancelConfirmed() override;

private:
    [[nodiscard]] documentnumbers::Series series() const;
    [[nodiscard]] QString amountField() const { return isCustomer() ? QStringLiteral("Dr") : QStringLiteral("Cr"); }
    // The invoice-number check: a number among the open items asks whether to take the first free
    // one; No puts the focus on the number and answers false.
    bool numberConfirmed();
    void numberLeft();

    DbReferenceDropDown *m_party;
    DbEdit *m_number;
    DbDateEdit *m_dueDate;
    DbEdit *m_amount;
    QString m_reserved; // the number this showing took from the counter
    QString m_judged;   // the number the check last saw as the field was left
};
