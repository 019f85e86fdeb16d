// The balance, outstanding invoice and aging dialogs (see partybalancedialogs.h).
#include "reports/ui/partybalancedialogs.h"

#include "reports/partybalances.h"
#include "store/session.h"

#include <QCheckBox>
#include <QDateEdit>

// Customer range dialog; it adds an as-at date, defaulting to the session's today, and a
// print-zero box that starts checked.
TDlgClientBalance::TDlgClientBalance(ShellServices services, QWidget *parent)
    : PartyRangeDialog(services, u"TDlgClientBalance.Caption", PayeeKind::Customer, parent)
{
    m_asAt = addDateBox("DateEdit1", u"ReportDialog.AsAt", m_s.session.today);
    m_printZero = addCheckBox("CheckBox1", u"ReportDialog.PrintZeroBalance", true);
}

ReportModel TDlgClientBalance::prepare()
{
    // The base range supplies from and to, and the as-at date and zero flag are appended in the
    // order the criteria expect.
    const PartyListCriteria r = range();
    return customerBalance(m_s.db, {r.from, r.to, m_asAt->date(), m_printZero->isChecked()});
}

TDlgClientUnpaid::TDlgClientUnpaid(ShellServices services, QWidget *parent)
    : PartyRangeDialog(services, u"TDlgClientUnpaid.Caption", PayeeKind::Customer, parent)
{
}

ReportModel TDlgClientUnpaid::prepare()
{
    // The unpaid report needs only the party range.
    return customerUnpaid(m_s.db, range());
}

TDlgClientAging::TDlgClientAging(ShellServices services, QWidget *parent)
    : PartyRangeDialog(services, u"TDlgClientAging.Caption", PayeeKind::Customer, parent)
{
}

ReportModel TDlgClientAging::prepare()
{
    // Aging takes the session's today as its reference date; there is no date box to change it.
    return customerAging(m_s.db, range(), m_s.session.today);
}

TDlgVendorBalance::TDlgVendorBalance(ShellServices services, QWidget *parent)
    : PartyRangeDialog(services, u"TDlgVendorBalance.Caption", PayeeKind::Vendor, parent)
{
}

ReportModel TDlgVendorBalance::prepare()
{
    // Unlike the customer balance, the vendor balance has no as-at date or zero option, only the
    // party range.
    return vendorBalance(m_s.db, range());
}

TDlgVendorUnpaid::TDlgVendorUnpaid(ShellServices services, QWidget *parent)
    : PartyRangeDialog(services, u"TDlgVendorUnpaid.Caption", PayeeKind::Vendor, parent)
{
}

ReportModel TDlgVendorUnpaid::prepare()
{
    return vendorUnpaid(m_s.db, range());
}
