// The customer and vendor information lists and the customer mailing labels: a code range over
// the customer (vendor) file, the whole file by default; everything else is the shared report
// dialog. None offers "&Save as...".
#pragma once

#include "reports/partychoices.h"
#include "reports/partylists.h"
#include "reports/ui/reportdialog.h"

class PartyRangeDialog : public ReportDialog {
    Q_OBJECT
public:
    PartyRangeDialog(ShellServices services, QStringView captionKey, PayeeKind kind, QWidget *parent);

protected:
    [[nodiscard]] PartyListCriteria range() const;

private:
    CodeLookupBox *m_from, *m_to;
};

// "Print Customer Information Report".
class TDlgClientInformation : public PartyRangeDialog {
    Q_OBJECT
public:
    explicit TDlgClientInformation(ShellServices services, QWidget *parent = nullptr);

protected:
    ReportModel prepare() override;
};

// "Print Customer Mailing Label".
class TDlgClientLabel : public PartyRangeDialog {
    Q_OBJECT
public:
    explicit TDlgClientLabel(ShellServices services, QWidget *parent = nullptr);

protected:
    ReportModel prepare() override;
};

// "Print Vendor Information Report".
class TDlgVendorInfo : public PartyRangeDialog {
    Q_OBJECT
public:
    explicit TDlgVendorInfo(ShellServices services, QWidget *parent = nullptr);

protected:
    ReportModel prepare() override;
};
