// The seam between ledger posting and the receivable and payable open items. A transfer voucher
// line on the receivable or payable control account also moves a customer's or vendor's balance,
// an open invoice, the receivable or payable journal and payment lines; the line rules call the
// steps below at the points where those effects belong. The data module runs without them until
// the open-item rules are installed (MasterData::setOpenItemRules): then lines have no open-item
// effects and no control-account dialog opens.
#pragma once

#include "base/money.h"

#include <QString>

class Dataset;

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

    [[nodiscard]] Money net() const { return dr - cr; }
};

class OpenItemRules {
public:
    virtual ~OpenItemRules() = default;

    // Before a line is posted, unless vouchers are being re-posted: a debit on the receivable
    // account opens the customer invoice dialog, a credit the customer payment dialog, a credit on
    // the payable account the vendor invoice dialog, a debit the vendor payment dialog. False
    // (the dialog cancelled) refuses the post.
    virtual bool askLineDetails(Dataset &line) = 0;

    // Before a line with an invoice number is posted on another account than it had: undoes the
    // open-item effects it had on its old control account and clears the customer, vendor and
    // invoice fields the new account does not use.
    virtual void ReleaseLineOpenItems(Dataset &line, const RememberedLine &old) = 0;

    // After a line is posted: its receivable or payable journal row, open item or payment line,
    // and the customer's or vendor's balance, moved from the old values to the new ones.
    virtual void PostLineOpenItems(Dataset &line, const RememberedLine &old) = 0;

    // Before a line is deleted: takes its open-item effects off.
    virtual void ReverseLineOpenItems(Dataset &line) = 0;
};
