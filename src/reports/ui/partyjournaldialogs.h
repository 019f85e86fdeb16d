// The receivable and payable journal dialogs (a customer or vendor range over the whole file,
// this month, "Skip no transaction customers" ticked) and the voucher list dialogs (a journal
// number range over the whole journal).
#pragma once

#include "reports/partyjournals.h"
#include "reports/ui/partyreportdialogs.h"

class QCheckBox;
class QDateEdit;

class PartyJournalDialog : public PartyRangeDialog {
    Q_OBJECT
public:
    PartyJournalDialog(ShellServices services, PayeeKind kind, QWidget *parent);

protected:
    ReportModel prepare() override;

private:
    PayeeKind m_kind;
    QDateEdit *m_fromDate, *m_toDate;
    QCheckBox *m_skip;
};

// "Print Account Receivable Journal Report".
class TDlgARJournal : public PartyJournalDialog {
    Q_OBJECT
public:
    explicit TDlgARJournal(ShellServices services, QWidget *parent = nullptr);
};

// "Print Account Payable Journal Report".
class TDlgApJournal : public PartyJournalDialog {
    Q_OBJECT
public:
    explicit TDlgApJournal(ShellServices services, QWidget *parent = nullptr);
};

class JournalVoucherDialog : public ReportDialog {
    Q_OBJECT
public:
    JournalVoucherDialog(ShellServices services, PayeeKind kind, QWidget *parent);

protected:
    ReportModel prepare() override;

private:
    PayeeKind m_kind;
    CodeLookupBox *m_from, *m_to;
};

// "Print Account Receivable Voucher".
class TdlgAcArVoucher : public JournalVoucherDialog {
    Q_OBJECT
public:
    explicit TdlgAcArVoucher(ShellServices services, QWidget *parent = nullptr);
};

// "Print Account Payable Voucher".
class TdlgAcApVoucher : public JournalVoucherDialog {
    Q_OBJECT
public:
    explicit TdlgAcApVoucher(ShellServices services, QWidget *parent = nullptr);
};
