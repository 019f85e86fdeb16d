// The customer statement, outstanding invoice statement and payment history dialogs: a customer
// range (the whole file by default), From Date and To Date (this month by default) and, on the
// statements, the Issue Date: the To Date on the statement, which follows the To Date as it
// changes, and today on the outstanding statement.
#pragma once

#include "reports/customerstatements.h"
#include "reports/ui/partyreportdialogs.h"

class QDateEdit;

class StatementDialog : public PartyRangeDialog {
    Q_OBJECT
public:
    // issueDate: whether the dialog has one; followsToDate: whether it takes the To Date.
    StatementDialog(ShellServices services, QStringView captionKey, bool issueDate, bool followsToDate,
                    QWidget *parent);

protected:
    [[nodiscard]] StatementCriteria criteria() const;

private:
    QDateEdit *m_fromDate, *m_toDate, *m_issueDate = nullptr;
};

// "Print Customer Statement".
class TDlgClientStatement : public StatementDialog {
    Q_OBJECT
public:
    explicit TDlgClientStatement(ShellServices services, QWidget *parent = nullptr);

protected:
    ReportModel prepare() override;
};

// "Print Customer Outstanding Invoice Statement".
class TDlgClientOutStatement : public StatementDialog {
    Q_OBJECT
public:
    explicit TDlgClientOutStatement(ShellServices services, QWidget *parent = nullptr);

protected:
    ReportModel prepare() override;
};

// "Print Customer Payment History Report".
class TDlgClientPayment : public StatementDialog {
    Q_OBJECT
public:
    explicit TDlgClientPayment(ShellServices services, QWidget *parent = nullptr);

protected:
    ReportModel prepare() override;
};
