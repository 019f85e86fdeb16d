// The six ledger report dialogs: each lays out its criteria with their defaults and turns them
// into its report; everything else is the shared report dialog.
#pragma once

#include "reports/ui/reportdialog.h"

// "Print Chart of Account List": an account range, the whole chart by default.
class TdlgACChartList : public ReportDialog {
    Q_OBJECT
public:
    explicit TdlgACChartList(ShellServices services, QWidget *parent = nullptr);

protected:
    ReportModel prepare() override;

private:
    CodeLookupBox *m_from, *m_to;
};

// "General Ledger Daily Transaction Report": a date range, this month by default.
class TDlgGlJournal : public ReportDialog {
    Q_OBJECT
public:
    explicit TDlgGlJournal(ShellServices services, QWidget *parent = nullptr);

protected:
    ReportModel prepare() override;

private:
    QDateEdit *m_from, *m_to;
};

// "General Ledger Account Transaction Report": account and period ranges, the whole chart and
// year by default, and whether accounts without a transaction are skipped (by default they are).
class TDlgACDetail : public ReportDialog {
    Q_OBJECT
public:
    explicit TDlgACDetail(ShellServices services, QWidget *parent = nullptr);

protected:
    ReportModel prepare() override;

private:
    CodeLookupBox *m_fromAccount, *m_toAccount, *m_fromPeriod, *m_toPeriod;
    QCheckBox *m_skip;
};

// The statements of one period, the period holding today by default.
class PeriodReportDialog : public ReportDialog {
    Q_OBJECT
public:
    PeriodReportDialog(ShellServices services, QStringView captionKey, const QString &exportName, QWidget *parent);

protected:
    [[nodiscard]] QString period() const;

private:
    CodeLookupBox *m_period;
};

class TDlgTrialBalance : public PeriodReportDialog {
    Q_OBJECT
public:
    explicit TDlgTrialBalance(ShellServices services, QWidget *parent = nullptr);

protected:
    ReportModel prepare() override;
};

class TDlgProfitLoss : public PeriodReportDialog {
    Q_OBJECT
public:
    explicit TDlgProfitLoss(ShellServices services, QWidget *parent = nullptr);

protected:
    ReportModel prepare() override;
};

class TDlgBalanceSheet : public PeriodReportDialog {
    Q_OBJECT
public:
    explicit TDlgBalanceSheet(ShellServices services, QWidget *parent = nullptr);

protected:
    ReportModel prepare() override;
};
