// What the three voucher windows (transfer, income, expense) share: the browse and edit states
// with their buttons, navigation in number order, the search list, Add, Edit, Delete, Cancel and
// Save through the voucher entry of the core behind the rights of the window's function, the
// number and date boxes, the line grid with F6 to the chart, and the hidden re-save (Ctrl+F9).
// Each window adds its own header fields and totals and lays the form out.
#pragma once

#include "shell/ui/shellservices.h"
#include "books/voucherkinds.h"

#include <QDate>
#include <QDialog>
#include <functional>
#include <memory>

class DbDateEdit;
class DbEdit;
class QLineEdit;
class QPushButton;
class QToolButton;
class VoucherEntry;
class VoucherGrid;
struct GridColumn;

class TfmVoucher : public QDialog {
    Q_OBJECT
public:
    ~TfmVoucher() override;

    [[nodiscard]] VoucherEntry &entry() const { return *m_entry; }
    [[nodiscard]] VoucherGrid *grid() const { return m_grid; }
    // Opens the print dialog on a voucher ("&Print Voucher", F10); tests put their own here.
    std::function<void(const QString &voucherNo)> openPrintDialog;

public Q_SLOTS:
    void reject() override; // closing while a voucher is entered runs Cancel first

protected:
    TfmVoucher(ShellServices services, VoucherKind kind, int functionId, const QVector<GridColumn> &columns,
               QWidget *parent);

    // The header control whose value the lines still need: the date while the voucher has no
    // period, the bank account ("DebitCode") and the amount ("DebitAmount"); null when none.
    virtual QWidget *missingForLines();
    // The chart's accounts for the lines' drop-down and names, read again after F6.
    virtual void reloadAccounts();
    // Enter in a header control moves to the next one, as Tab does.
    void enterMovesOn(QWidget *control);
    // The bottom rows: the navigator and the command buttons.
    [[nodiscard]] QLayout *commandRow();
    [[nodiscard]] QWidget *labelled(QStringView key, QWidget *control);
    [[nodiscard]] QWidget *numberRow();
    void retranslateGrid();

    ShellServices m_s;
    const VoucherLayout &m_layout;
    std::unique_ptr<VoucherEntry> m_entry;
    const int m_functionId;
    DbEdit *m_number;
    QToolButton *m_search;
    DbDateEdit *m_date;
    DbEdit *m_period;
    VoucherGrid *m_grid;
    QLineEdit *m_balance; // the calculated Balance, below the grid
    QToolButton *m_first, *m_prior, *m_next, *m_last;
    QPushButton *m_add, *m_edit, *m_delete, *m_cancel, *m_save, *m_print, *m_exit;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BitBtnAddClick();
    void BitBtnEditClick();
    void BitBtnDeleteClick();
    bool BitBtnCancelClick();
    void BitBtnSaveClick();
    void BitBtnSearchClick();
    void ReSaveAllVoucherClick();
    void chartLookup();
    void numberLeft();
    // The date box left: a date not judged yet gets its period (the lines follow it into a new
    // one); a refused date takes the focus back.
    void dateLeft();
    [[nodiscard]] bool dateToJudge() const;
    bool lookUpDate();
    // Where a new Add or Edit starts: the date as the entry left it, judged.
    void startEntry();
    // Edit and Delete ask their question only of a voucher they may change.
    bool confirmChange(QStringView key);
    void focusAfterRefusedSave();
    void focusAfterMessage(QWidget *control);
    void updateState();
    void showBalance();

    QString m_reserved;   // the number Add reserved, put back when the box is left empty
    QDate m_lookedUpDate; // the date last judged, as typed
    bool m_dateRefused = false;
    bool m_checkingDate = false;
};
