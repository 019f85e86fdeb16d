// The balance, outstanding invoice and aging dialogs of customers and vendors: a code range over
// the customer (vendor) file, the whole file by default; the customer balance report adds its
// As-at date (today) and "Print Zero Balance Customer ?" (ticked). The aging report ages as at
// today and has no date of its own.
#pragma once

#include "reports/ui/partyreportdialogs.h"

class QCheckBox;
class QDateEdit;

// "Print Customer Balance Report".
class TDlgClientBalance : public PartyRangeDialog {
    Q_OBJECT
public:
    explicit TDlgClientBalance(ShellServices services, QWidget *parent = nullptr);

protected:
    ReportModel prepare() override;

private:
    QDateEdit *m_asAt;
    QCheckBox *m_printZero;
};

// "Print Customer Outstanding Invoice Report".
class TDlgClientUnpaid : public PartyRangeDialog {
    Q_OBJECT
public:
    explicit TDlgClientUnpaid(ShellServices services, QWidget *parent = nullptr);

protected:
    ReportModel prepare() override;
};

// "Print Customer Aging Report Report".
class TDlgClientAging : public PartyRangeDialog {
    Q_OBJECT
public:
    explicit TDlgClientAging(ShellServices services, QWidget *parent = nullptr);

protected:
    ReportModel prepare() override;
};

// "Print Vendor Balance Report".
class TDlgVendorBalance : public PartyRangeDialog {
    Q_OBJECT
public:
    explicit TDlgVendorBalance(ShellServices services, QWidget *parent = nullptr);

protected:
    ReportModel prepare() override;
};

// "Print Outstanding Vendor Invoice Report".
class TDlgVendorUnpaid : public PartyRangeDialog {
    Q_OBJECT
public:
    explicit TDlgVendorUnpaid(ShellServices services, QWidget *parent = nullptr);

protected:
    ReportModel prepare() override;
};
