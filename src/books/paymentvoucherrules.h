// The rules of receipt and payment vouchers: a customer's receipt (ARJNL.DB rows of type "PM" with
// their ARPAID.DB lines) or a payment to a vendor (ApJnl.db and ApPaid.db), each line paying one
// open invoice of the voucher's party. They move the invoices' paid amounts and the party's current
// balance and nothing in the ledger. The voucher, its lines, the open items and the party reach the
// disk together when the voucher is posted or deleted; cancelling drops all of it.
//
// Lines: a line without invoice is dropped; the invoice must be an open invoice of the voucher's
// party ("NoInvoice"), and the line takes its amounts and currency; a payment beyond what the
// invoice still owes is cut to it. A payment of nothing or less is refused ("InvalidPay"), and so
// is one of an invoice already settled ("InvoicePaid"). The voucher's totals are the sum of its
// lines' payments.
#pragma once

#include "base/money.h"

#include <QDate>
#include <QString>

class Dataset;
class MasterData;

class PaymentVoucherRules {
public:
    enum class Party { Customer, Vendor };
    PaymentVoucherRules(MasterData &md, Party party);
    PaymentVoucherRules(const PaymentVoucherRules &) = delete;
    PaymentVoucherRules &operator=(const PaymentVoucherRules &) = delete;

    // The single write of the voucher with everything its lines moved, all or nothing; on failure
    // every cache is dropped and the error passed on.
    void applyUpdates();
    void discardUpdates();

private:
    void attachHeader();
    void attachLines();
    void beforeHeaderPost(Dataset &h);
    void requireParty(const QString &party); // "InputClient", "NoClient" (vendors' likewise)
    void dateLines(QDate date);
    void beforeLinePost(Dataset &line);
    void afterLinePost(Dataset &line);
    void beforeLineDelete(Dataset &line);
    void addToTotal(Money change);
    void addPaid(const QString &invoiceNo, Money pay, Money forPay);
    void moveBalance(const QString &party, Money change);

    MasterData &m_md;
    Party m_party;
    Dataset &m_header, &m_lines, &m_openItems, &m_parties;
    QString m_partyField, m_totalField, m_forTotalField;
    // Remembered as the voucher went into edit: its party and total.
    QString m_oldParty;
    Money m_oldTotal;
    // Remembered as a line went into edit.
    QString m_oldInvoice;
    Money m_oldPay, m_oldForPay;
    int m_nextLine = 1;
};
