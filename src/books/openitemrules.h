// The receivable and payable effects of transfer voucher lines. A line on the receivable control
// account names a customer and an invoice: a debit raises the invoice (an open item), a credit pays
// one; on the payable control account a credit raises a vendor invoice and a debit pays one. Each
// such line also writes its receivable or payable journal row, a payment its payment line, and
// moves the customer's or vendor's current balance. The line rules call the steps below where
// those effects belong; everything goes into the voucher's caches and reaches the disk with it.
//
// Two cases the line rules leave open are settled here:
//  - a line that changes role (an invoice edited into a payment, moved to the other control
//    account or off both) first loses every effect of its former role, as if it were new;
//  - an invoice that has received payments cannot be deleted, renumbered, given to another party
//    or turned into something else ("InvoiceHasPayments"): the payments would be left pointing at
//    nothing and the party's balance would no longer equal its open items; nor can its amount
//    fall below what has been paid of it ("PaidBeyondTotal").
//
// The journals hold one row per voucher and invoice; several lines of one voucher on the same
// invoice (two payments of it, or the invoice and a payment) are summed into that row, and each
// line's edit or delete moves only its own part, so the journal always adds up to the open items.
#pragma once

#include "base/money.h"

#include <QDate>
#include <QString>
#include <optional>

class Dataset;
class MasterData;

// A voucher line as it was when it went into edit; empty (present false) for a new line.
struct RememberedLine {
    bool present = false;
    QString account;
    Money dr;
    Money cr;
    QString period;
    QString clientCode;
    QString vendorCode;
    QString invoiceNo;
    QString voucherNo;

    [[nodiscard]] Money net() const { return dr - cr; }
};

// The current glitem line as it stands.
[[nodiscard]] RememberedLine rememberLine(const Dataset &line);

// What a line is to the receivables and payables.
enum class LineRole { None, CustomerInvoice, CustomerPayment, VendorInvoice, VendorPayment };

// How far a payment may go beyond what its invoice still owes: 0.0005 for a customer's, 0.005 for
// a payment to a vendor.
[[nodiscard]] Money overPaymentTolerance(LineRole payment);

class OpenItemRules {
public:
    explicit OpenItemRules(MasterData &md);
    OpenItemRules(const OpenItemRules &) = delete;
    OpenItemRules &operator=(const OpenItemRules &) = delete;

    // The role a line on this account with these amounts takes (after netting, one side is
    // positive); the control accounts and the home currency are read again for every voucher
    // started.
    [[nodiscard]] LineRole roleOf(const QString &account, Money dr, Money cr);
    void forgetControlAccounts() { m_controlsRead = false; }

    // Before a line is posted, unless vouchers are being re-posted: fills in what the invoice and
    // payment dialogs fill (a new invoice's number from the counter, its dates; a payment's party,
    // invoice amount and paid amount from the open invoice) and refuses what they refuse:
    // "InputClient", "InputVendor", "InputInv", "SelectInv", "NoClient", "NoVendor", "NoInvoice",
    // "OverPaid" (beyond 0.0005 for customers, 0.005 for vendors), an invoice number already used
    // (the question offering the next free one), "InvoiceHasPayments", "PaidBeyondTotal". A line on any other account
    // loses its customer, vendor and invoice fields. Refusals abort the post after the message.
    void checkLine(Dataset &line, const RememberedLine &old);

    // Before a line is posted while vouchers are re-posted (the voucher's date changed): a
    // customer's invoice is dated by its voucher, so the line takes the voucher's date (and its
    // due date too when it was due on its date).
    void followVoucherDate(Dataset &line);

    // Before a line is posted whose role changed: takes off the effects of its former role.
    void ReleaseLineOpenItems(Dataset &line, const RememberedLine &old);
    // After a line is posted: its journal row, open item or payment line, and the party's balance
    // moved from the old values to the new ones. While re-posting, open items and balances stay.
    void PostLineOpenItems(Dataset &line, const RememberedLine &old);
    // Before a line is deleted: takes its effects off ("InvoiceHasPayments" refuses first).
    void ReverseLineOpenItems(Dataset &line);

    // The invoice's amount still to be paid as a payment line sees it: ItemTotal - Paid, with the
    // line's own former payment of the same invoice given back.
    struct OpenInvoice {
        QString party;
        QDate invoiceDate, dueDate;
        Money itemTotal, paidBefore;
        [[nodiscard]] Money outstanding() const { return itemTotal - paidBefore; }
    };
    [[nodiscard]] std::optional<OpenInvoice> openInvoice(LineRole role, const QString &invoiceNo,
                                                         const RememberedLine &old);

private:
    struct Side;
    Side side(LineRole role);
    LineRole rememberedRole(const RememberedLine &old);
    void readControlAccounts();
    void checkInvoice(Dataset &line, LineRole role, const RememberedLine &old);
    void checkPayment(Dataset &line, LineRole role, const RememberedLine &old);
    void refuseIfPaid(LineRole role, const QString &invoiceNo);
    void refuseIfBelowPaid(LineRole role, const QString &invoiceNo, Money total);
    void moveJournal(LineRole role, const QString &voucherNo, const QString &invoiceNo, const QString &party, Money dr,
                     Money cr);
    void followVoucher(LineRole role, const QString &voucherNo, const Dataset &line);
    void undo(LineRole role, const QString &voucherNo, double itemNo, const QString &invoiceNo, const QString &party,
              Money amount);
    void moveBalance(LineRole role, const QString &party, Money change, bool reportMissing);
    void addPaid(LineRole role, const QString &invoiceNo, Money pay, Money forPay);

    MasterData &m_md;
    QString m_receivable, m_payable, m_home; // read again for every voucher started
    bool m_controlsRead = false;
};
