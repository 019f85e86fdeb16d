// The journal and voucher list dialogs (see partyjournaldialogs.h).
#include "reports/ui/partyjournaldialogs.h"

#include "reports/reportcriteria.h"
#include "store/session.h"
#include "store/ui/codelookup.h"

#include <QCheckBox>
#include <QDateEdit>

PartyJournalDialog::PartyJournalDialog(ShellServices services, PayeeKind kind, QWidget *parent)
    : PartyRangeDialog(services, kind == PayeeKind::Vendor ? u"TDlgApJournal.Caption" : u"TDlgARJournal.Caption", kind,
                       parent),
      m_kind(kind)
{
    const DateRange month = monthOf(m_s.session.today);
    m_fromDate = addDateBox("DateEdit1", u"ReportDialog.FromDate", month.from);
    m_toDate = addDateBox("DateEdit2", u"ReportDialog.ToDate", month.to);
    m_skip = addCheckBox("CheckBox1",
                         kind == PayeeKind::Vendor ? u"ReportDialog.SkipNoTransactionVendors"
                                                   : u"ReportDialog.SkipNoTransactionCustomers",
                         true);
}

ReportModel PartyJournalDialog::prepare()
{
    const PartyListCriteria r = range();
    const PartyJournalCriteria c{r.from, r.to, m_fromDate->date(), m_toDate->date(), m_skip->isChecked()};
    return m_kind == PayeeKind::Vendor ? apJournal(m_s.db, c) : arJournal(m_s.db, c);
}

TDlgARJournal::TDlgARJournal(ShellServices services, QWidget *parent)
    : PartyJournalDialog(services, PayeeKind::Customer, parent)
{
}

TDlgApJournal::TDlgApJournal(ShellServices services, QWidget *parent)
    : PartyJournalDialog(services, PayeeKind::Vendor, parent)
{
}

JournalVoucherDialog::JournalVoucherDialog(ShellServices services, PayeeKind kind, QWidget *parent)
    : ReportDialog(services, kind == PayeeKind::Vendor ? u"TdlgAcApVoucher.Caption" : u"TdlgAcArVoucher.Caption",
                   QString(), parent),
      m_kind(kind)
{
    QList<LookupEntry> entries;
    for (const PartyChoice &j : journalChoices(m_s.db, kind))
        entries.append({j.code, j.name});
    m_from = addLookupBox("wwDBLCFrom", u"ReportDialog.FromJournal", entries);
    m_to = addLookupBox("wwDBLCTo", u"ReportDialog.ToJournal", entries);
    spanWholeList(m_from, m_to);
}

ReportModel JournalVoucherDialog::prepare()
{
    const JournalVoucherCriteria c{m_from->code(), m_to->code()};
    return m_kind == PayeeKind::Vendor ? apVoucherList(m_s.db, c) : arVoucherList(m_s.db, c);
}

TdlgAcArVoucher::TdlgAcArVoucher(ShellServices services, QWidget *parent)
    : JournalVoucherDialog(services, PayeeKind::Customer, parent)
{
}

TdlgAcApVoucher::TdlgAcApVoucher(ShellServices services, QWidget *parent)
    : JournalVoucherDialog(services, PayeeKind::Vendor, parent)
{
}
