// The rules of opening invoice rows (aropen.DB / ApOpen.db), whoever edits them: a customer's or
// vendor's unpaid invoices from before the books started. Each row is mirrored by an open item
// (Arunpay.DB / ApUnpay.db) of type "Opening", written, moved and deleted with it. The rows and
// the open items are cached; the party's procedure writes them with the party record.
//
// A new row starts in the company's local currency at rate 1 with zero amounts, for the party
// whose record is current. Posting a row: a row without invoice number is dropped silently; a
// new row whose invoice number is among the open items is refused ("UsedBy" with the number),
// and so is a currency not on file ("NoCurrency"), a rate of zero or less ("InvalidCurRate"), a
// paid amount below zero ("NegativePaid") or, with the payments received since, beyond the
// invoice's amount ("PaidBeyondTotal"); the local amounts ItemTotal := ForeignItemTotal x CurRate
// and Paid := ForPaid x CurRate, to cents; an empty date becomes today, an empty due date the invoice date; then the open item is
// written (moved when the number changed). Deleting a row deletes its open item. An invoice paid
// through vouchers since keeps its number and row ("InvoiceHasPayments"). Choosing a
// currency takes its rate and keeps the row's local amount. `Balance` is the foreign balance.
#pragma once

#include "base/money.h"

#include <QString>

class Dataset;
class MasterData;
class Prompter;
struct Message;
struct Session;

class OpeningInvoiceRules {
public:
    // rows: the opening invoices; party: the customer or vendor dataset whose current record
    // owns new rows; openItems: the open items; codeField: "ClientCode" or "VendorCode".
    OpeningInvoiceRules(MasterData &md, Dataset &rows, Dataset &party, Dataset &openItems, QString codeField);
    OpeningInvoiceRules(const OpeningInvoiceRules &) = delete;
    OpeningInvoiceRules &operator=(const OpeningInvoiceRules &) = delete;

private:
    void newRow(Dataset &row);
    void beforePost(Dataset &row);
    void writeOpenItem(Dataset &row);
    void beforeDelete(Dataset &row);
    void currencyChosen(Dataset &row);
    void refuseIfPaymentsReceived(const QString &invoiceNo, Money rowPaid);
    void refuseImpossibleValues(Dataset &row);
    [[noreturn]] void refuse(const Message &m);

    MasterData &m_md;
    Dataset &m_party;
    Dataset &m_openItems;
    QString m_codeField;
    // The row as it was when it went into edit: its number (the open item to move) and its
    // paid amounts (what the open item held of the row's own payments).
    QString m_rememberedInvoice;
    Money m_rememberedPaid, m_rememberedForPaid;
};

// The local amount of a foreign one at a rate, to cents.
[[nodiscard]] Money localAmount(Money foreign, double rate);
