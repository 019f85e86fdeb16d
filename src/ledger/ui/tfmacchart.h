// The chart of accounts window: one account at a time in code order, with Add, Edit, Delete,
// Cancel and Save through the chart procedures of the core (their rights, questions and checks)
// and the search list. The voucher grids open it with F6 as a picker: the account it shows when
// it closes is the one the voucher line takes.
#pragma once

#include "shell/ui/recordcommands.h"
#include "shell/ui/shellservices.h"

#include <QDialog>
#include <optional>

class Dataset;
class DbComboBox;
class DbEdit;
class QToolButton;

class TfmACChart : public QDialog {
    Q_OBJECT
public:
    // Shows the account at or after startAt in code order, the first account when it is empty.
    TfmACChart(ShellServices services, QWidget *parent = nullptr, const QString &startAt = {});
    ~TfmACChart() override;

    // F6 of a voucher grid: the chart opened at the line's account, answering the account it
    // shows when closed (empty for an empty chart). An account may be looked up or added meanwhile.
    [[nodiscard]] static QString pickAccount(ShellServices services, QWidget *parent, const QString &current);

    // The code of the account shown; empty when the chart is empty.
    [[nodiscard]] QString shownAccount() const;

public Q_SLOTS:
    void reject() override; // closing while an account is entered runs Cancel first

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BitBtnAddClick();
    void BitBtnEditClick();
    void BitBtnDeleteClick();
    bool BitBtnCancelClick();
    void BitBtnSaveClick();
    void BitBtnSearchClick();
    void codeLeft();
    void updateState();
    void retranslateTypes();

    ShellServices m_s;
    Dataset &m_chart;
    DbEdit *m_code;
    DbEdit *m_name;
    DbComboBox *m_type;
    QToolButton *m_search;
    std::optional<RecordCommands> m_commands; // built after the fields, so Tab and the first focus start on them
};
