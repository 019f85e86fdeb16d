// Entering a customer's receipt or a payment to a vendor without a window: a voucher of one
// party whose lines pay its open invoices. Add reserves the next number of its series ("AR00001",
// "AP00001") and starts a voucher dated today; lines are posted one by one through the payment
// rules; Save writes the voucher, the invoices' paid amounts and the party's balance in one
// transaction; Cancel drops everything since Add or Edit; Delete takes every effect off.
// Nothing reaches the ledger: the bank side of a receipt is the bookkeeper's own voucher.
#pragma once

#include "books/documentnumbers.h"
#include "books/paymentvoucherrules.h"
#include "ledger/voucherentry.h"

#include <QDate>
#include <QString>
#include <optional>

struct PaymentLine {
    std::optional<QString> invoiceNo;
    std::optional<Money> pay;
    std::optional<QString> remark;
};

class PaymentVoucherEntry {
public:
    using Party = PaymentVoucherRules::Party;
    PaymentVoucherEntry(MasterData &md, Party party);
    // A voucher still open is cancelled.
    ~PaymentVoucherEntry();
    PaymentVoucherEntry(const PaymentVoucherEntry &) = delete;
    PaymentVoucherEntry &operator=(const PaymentVoucherEntry &) = delete;

    [[nodiscard]] Dataset &header() const;
    [[nodiscard]] Dataset &lines() const;
    [[nodiscard]] QString number() const;

    void add();
    // "NoRecord" for a number that is no receipt (payment) voucher.
    EntryResult edit(const QString &number);
    // A new voucher's number, before its first line: the first one from the typed number that no
    // stored voucher has; empty keeps the number proposed.
    void setNumber(const QString &typed);
    // The party, until the voucher has lines (they pay the party's own invoices).
    void setParty(const QString &code);
    void setDate(QDate date);

    // A line without invoice is dropped; "NoInvoice" refuses one of another party or unknown.
    LineResult addLine(const PaymentLine &line);
    LineResult changeLine(double itemNo, const PaymentLine &changes);
    EntryResult deleteLine(double itemNo);

    // "NoItem" without lines, "InputClient"/"InputVendor" and "NoClient"/"NoVendor" for the party,
    // "UsedBy" for a number another workstation stored meanwhile. A failing write throws and
    // stores nothing.
    EntryResult save();
    void cancel();
    // "NoRecord"; a failing write throws and nothing is deleted.
    EntryResult remove(const QString &number);

private:
    [[nodiscard]] documentnumbers::Series series() const;
    [[nodiscard]] QString partyField() const;
    bool find(const QString &number);
    LineResult postLine(const PaymentLine &line);
    void finish();

    MasterData &m_md;
    Party m_party;
    bool m_editing = false;
    bool m_adding = false;
};
