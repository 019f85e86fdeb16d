// The statement and payment history dialogs (see statementdialogs.h).
#include "reports/ui/statementdialogs.h"

#include "reports/reportcriteria.h"
#include "store/session.h"

#include <QDateEdit>

StatementDialog::StatementDialog(ShellServices services, QStringView captionKey, bool issueDate, bool followsToDate,
                                 QWidget *parent)
    : PartyRangeDialog(services, captionKey, PayeeKind::Customer, parent)
{
    const DateRange month = monthOf(m_s.session.today);
    m_fromDate = addDateBox("DateEdit1", u"ReportDialog.FromDate", month.from);
    m_toDate = addDateBox("DateEdit2", u"ReportDialog.ToDate", month.to);
    if (!issueDate)
        return;
    m_issueDate = addDateBox("DateEdit3", u"ReportDialog.IssueDate", followsToDate ? month.to : m_s.session.today);
    if (followsToDate)
        connect(m_toDate, &QDateEdit::dateChanged, m_issueDate, &QDateEdit::setDate);
}

StatementCriteria StatementDialog::criteria() const
{
    const PartyListCriteria r = range();
    return {r.from, r.to, m_fromDate->date(), m_toDate->date(), m_issueDate ? m_issueDate->date() : QDate()};
}

TDlgClientStatement::TDlgClientStatement(ShellServices services, QWidget *parent)
    : StatementDialog(services, u"TDlgClientStatement.Caption", true, true, parent)
{
}

ReportModel TDlgClientStatement::prepare()
{
    return customerStatement(m_s.db, criteria());
}

TDlgClientOutStatement::TDlgClientOutStatement(ShellServices services, QWidget *parent)
    : StatementDialog(services, u"TDlgClientOutStatement.Caption", true, false, parent)
{
}

ReportModel TDlgClientOutStatement::prepare()
{
    return customerOutstandingStatement(m_s.db, criteria(), m_s.session.today);
}

TDlgClientPayment::TDlgClientPayment(ShellServices services, QWidget *parent)
    : StatementDialog(services, u"TDlgClientPayment.Caption", false, false, parent)
{
}

ReportModel TDlgClientPayment::prepare()
{
    return customerPayments(m_s.db, criteria());
}
