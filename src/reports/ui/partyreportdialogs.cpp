// The customer and vendor listing dialogs (see partyreportdialogs.h).
#include "reports/ui/partyreportdialogs.h"

#include "store/ui/codelookup.h"

namespace {

QList<LookupEntry> entriesOf(Database &db, PayeeKind kind)
{
    QList<LookupEntry> entries;
    for (const PartyChoice &p : partyChoices(db, kind))
        entries.append({p.code, p.name});
    return entries;
}

} // namespace

PartyRangeDialog::PartyRangeDialog(ShellServices services, QStringView captionKey, PayeeKind kind, QWidget *parent)
    : ReportDialog(services, captionKey, QString(), parent)
{
    const bool vendors = kind == PayeeKind::Vendor;
    const QList<LookupEntry> entries = entriesOf(m_s.db, kind);
    m_from = addLookupBox("wwDBLCFrom", vendors ? u"ReportDialog.FromVendor" : u"ReportDialog.FromCustomer", entries);
    m_to = addLookupBox("wwDBLCTo", vendors ? u"ReportDialog.ToVendor" : u"ReportDialog.ToCustomer", entries);
    linkRange(m_from, m_to);
    spanWholeList(m_from, m_to);
}

PartyListCriteria PartyRangeDialog::range() const
{
    return {m_from->code(), m_to->code()};
}

TDlgClientInformation::TDlgClientInformation(ShellServices services, QWidget *parent)
    : PartyRangeDialog(services, u"TDlgClientInformation.Caption", PayeeKind::Customer, parent)
{
}

ReportModel TDlgClientInformation::prepare()
{
    return customerInformationList(m_s.db, range());
}

TDlgClientLabel::TDlgClientLabel(ShellServices services, QWidget *parent)
    : PartyRangeDialog(services, u"TDlgClientLabel.Caption", PayeeKind::Customer, parent)
{
}

ReportModel TDlgClientLabel::prepare()
{
    return customerMailingLabels(m_s.db, range());
}

TDlgVendorInfo::TDlgVendorInfo(ShellServices services, QWidget *parent)
    : PartyRangeDialog(services, u"TDlgVendorInfo.Caption", PayeeKind::Vendor, parent)
{
}

ReportModel TDlgVendorInfo::prepare()
{
    return vendorInformationList(m_s.db, range());
}
