// The receivable and payable dialogs of transfer voucher lines: "Invoice Entry" for a debit on
// the receivable control account, "Invoice Payment Entry" for a credit; "Vendor Invoice Entry"
// for a credit on the payable control account, "Vendor Invoice Payment Entry" for a debit. The
// transfer voucher window makes the four as it opens and releases them with it: the one a
// line's role asks for is shown on the current line, when the line rules post a line on a
// control account and when F5 is pressed in the line grid.
#pragma once

#include "receivables/ui/tfmglarapinvoice.h"
#include "receivables/ui/tfmglarappayment.h"

enum class LineRole;

struct TfmGlArDr : TfmGlArApInvoice {
    TfmGlArDr(ShellServices s, QWidget *parent) : TfmGlArApInvoice(s, PartyKind::Customer, "TfmGlArDr", parent) {}
};

struct TfmGlArCr : TfmGlArApPayment {
    TfmGlArCr(ShellServices s, QWidget *parent) : TfmGlArApPayment(s, PartyKind::Customer, "TfmGlArCr", parent) {}
};

struct TfmGlApCr : TfmGlArApInvoice {
    TfmGlApCr(ShellServices s, QWidget *parent) : TfmGlArApInvoice(s, PartyKind::Vendor, "TfmGlApCr", parent) {}
};

struct TfmGlApDr : TfmGlArApPayment {
    TfmGlApDr(ShellServices s, QWidget *parent) : TfmGlArApPayment(s, PartyKind::Vendor, "TfmGlApDr", parent) {}
};

class TfmGlArApDialogs {
public:
    TfmGlArApDialogs(ShellServices services, QWidget *window);

    // True when the dialog was closed with OK, and for a line that is no invoice or payment.
    bool show(LineRole role);

private:
    TfmGlArDr *m_arDr;
    TfmGlArCr *m_arCr;
    TfmGlApCr *m_apCr;
    TfmGlApDr *m_apDr;
};
