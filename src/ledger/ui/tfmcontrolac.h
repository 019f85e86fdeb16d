// The control accounts window: the twenty role accounts of the control accounts record, each
// chosen from the chart. The first change needs the Edit right of the record; "&Save" stores the
// changed ones through the core and closes, "Cancel" closes without storing.
#pragma once

#include "ledger/controlaccounts.h"
#include "shell/ui/shellservices.h"

#include <QDialog>

class AccountDropDown;

class TfmControlAC : public QDialog {
    Q_OBJECT
public:
    explicit TfmControlAC(ShellServices services, QWidget *parent = nullptr);

    // The box of a field as the table spells it ("AR", "RetainedEarning", ...).
    [[nodiscard]] AccountDropDown *box(const QString &field) const;

private:
    void boxChosen(AccountDropDown *box, const QString &field);
    void BitBtnSaveClick();

    ShellServices m_s;
    QList<controlaccounts::Assignment> m_stored; // as read when the window opened
    QList<AccountDropDown *> m_boxes;            // in the same order
    bool m_editing = false;
};
