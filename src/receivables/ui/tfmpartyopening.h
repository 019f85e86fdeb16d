// The opening invoices of the customer or vendor being added or edited (TfmClientOpening,
// "Customer Opening Balance Setup"; TfmVendorOpening, "Vendor Opening Balance Setup"): a grid of
// the rows with invoice number, dates, currency and rate, total, paid and balance. Closing the
// window posts the row still being typed; a row a rule refuses keeps the window open for
// correction (Escape drops it). The caller recomputes the opening balance afterwards.
#pragma once

#include "shell/ui/shellservices.h"

#include <QDialog>

class OpeningGrid;
class PartyEntry;

class TfmPartyOpening : public QDialog {
    Q_OBJECT
public:
    TfmPartyOpening(ShellServices services, PartyEntry &entry, QWidget *parent = nullptr);

    [[nodiscard]] OpeningGrid &grid() const { return *m_grid; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    ShellServices m_s;
    OpeningGrid *m_grid;
};
