// The six ledger report dialogs (see ledgerreportdialogs.h).
#include "reports/ui/ledgerreportdialogs.h"

#include "reports/accountdetail.h"
#include "reports/balancesheet.h"
#include "reports/chartlist.h"
#include "reports/dailytransactions.h"
#include "reports/profitandloss.h"
#include "reports/reportcriteria.h"
#include "reports/trialbalance.h"
#include "shell/ui/uitexts.h"
#include "store/session.h"
#include "store/ui/codelookup.h"

#include <QCheckBox>
#include <QDateEdit>

// The base dialog receives the caption key and the export name "ACChart"; the two account boxes
// follow.
TdlgACChartList::TdlgACChartList(ShellServices services, QWidget *parent)
    : ReportDialog(services, u"TdlgACChartList.Caption", QStringLiteral("ACChart"), parent)
{
    m_from = addAccountBox("wwDBLCFrom", u"ReportDialog.FromAccount");
    m_to = addAccountBox("wwDBLCTo", u"ReportDialog.ToAccount");
    linkRange(m_from, m_to);
    spanWholeList(m_from, m_to);
}

ReportModel TdlgACChartList::prepare()
{
    // The box codes become the from and to criteria in that order; the list is built only when
    // prepare runs.
    return chartOfAccountsList(m_s.db, {m_from->code(), m_to->code()});
}

TDlgGlJournal::TDlgGlJournal(ShellServices services, QWidget *parent)
    : ReportDialog(services, u"TDlgGlJournal.Caption", QStringLiteral("DailyJnl"), parent)
{
    // The default range is the month containing the session's today, from its first to its last
    // day as monthOf returns them.
    const DateRange month = monthOf(m_s.session.today);
    m_from = addDateBox("DateFrom", u"ReportDialog.FromDate", month.from);
    m_to = addDateBox("DateTo", u"ReportDialog.ToDate", month.to);
}

ReportModel TDlgGlJournal::prepare()
{
    return dailyTransactions(m_s.db, {m_from->date(), m_to->date()});
}

TDlgACDetail::TDlgACDetail(ShellServices services, QWidget *parent)
    : ReportDialog(services, u"TDlgACDetail.Caption", QStringLiteral("ACDetail"), parent)
{
    m_fromAccount = addAccountBox("wwDBLCFrom", u"ReportDialog.FromAccount");
    m_toAccount = addAccountBox("wwDBLCTo", u"ReportDialog.ToAccount");
    m_fromPeriod = addPeriodBox("wwDBLCFromPeriod", u"ReportDialog.FromPeriod");
    m_toPeriod = addPeriodBox("wwDBLCToPeriod", u"ReportDialog.ToPeriod");
    // The skip box starts checked, so accounts without a transaction are skipped unless it is
    // cleared.
    m_skip = addCheckBox("cbSkip", u"ReportDialog.SkipNoTransaction", true);
    linkRange(m_fromAccount, m_toAccount);
    linkRange(m_fromPeriod, m_toPeriod);
    spanWholeList(m_fromAccount, m_toAccount);
    // The from period starts at the criteria's own default and the to period at the year's last
    // period, so the whole year is the default range.
    m_fromPeriod->setCode(AccountDetailCriteria{}.fromPeriod);
    m_toPeriod->setCode(lastPeriodCode(m_s.db));
}

ReportModel TDlgACDetail::prepare()
{
    // The braced values fill AccountDetailCriteria by member order, so the order here must match
    // that struct's member order.
    return accountDetail(m_s.db, {m_fromAccount->code(), m_toAccount->code(), m_fromPeriod->code(),
                                  m_toPeriod->code(), m_skip->isChecked()});
}

PeriodReportDialog::PeriodReportDialog(ShellServices services, QStringView captionKey, const QString &exportName,
                                       QWidget *parent)
    : ReportDialog(services, captionKey, exportName, parent)
{
    m_period = addPeriodBox("wwDBLCFromPeriod", u"ReportDialog.AccountPeriod");
    // The proposed period comes from the session's today, not the clock, so a dialog opened on
    // another working date proposes that date's period.
    m_period->setCode(proposedPeriod(m_s.db, m_s.session.today));
}

QString PeriodReportDialog::period() const
{
    return m_period->code();
}

// The three statement dialogs add nothing to the constructor; each differs from the others only in
// its caption, export name and the report that prepare calls.
TDlgTrialBalance::TDlgTrialBalance(ShellServices services, QWidget *parent)
    : PeriodReportDialog(services, u"TDlgTrialBalance.Caption", QStringLiteral("TB"), parent)
{
}

ReportModel TDlgTrialBalance::prepare()
{
    // The raw box code goes through unchanged; trialBalance trims it, cuts it to two characters,
    // and treats a blank code as the last period.
    return trialBalance(m_s.db, {period()});
}

TDlgProfitLoss::TDlgProfitLoss(ShellServices services, QWidget *parent)
    : PeriodReportDialog(services, u"TDlgProfitLoss.Caption", QStringLiteral("PnL"), parent)
{
}

ReportModel TDlgProfitLoss::prepare()
{
    return profitAndLoss(m_s.db, {period()});
}

TDlgBalanceSheet::TDlgBalanceSheet(ShellServices services, QWidget *parent)
    : PeriodReportDialog(services, u"TDlgBalanceSheet.Caption", QStringLiteral("BS"), parent)
{
}

ReportModel TDlgBalanceSheet::prepare()
{
    return balanceSheet(m_s.db, {period()});
}
