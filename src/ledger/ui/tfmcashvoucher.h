// Income Voucher Entry and Expenses Voucher Entry, the twin one-sided cash vouchers: the header
// names the bank account and the amount received (income, debited) or paid out (expense,
// credited); the lines take the other side on the accounts it is for, until nothing is left to
// allocate.
#pragma once

#include "ledger/ui/tfmvoucher.h"

class DbCodeLookup;

class TfmCashVoucher : public TfmVoucher {
    Q_OBJECT
protected:
    TfmCashVoucher(ShellServices services, VoucherKind kind, QWidget *parent);
    QWidget *missingForLines() override;
    void reloadAccounts() override; // the bank accounts as well

private:
    DbCodeLookup *m_account;
    DbEdit *m_amount;
};

class TfmIncomeVoucher : public TfmCashVoucher {
    Q_OBJECT
public:
    explicit TfmIncomeVoucher(ShellServices services, QWidget *parent = nullptr);
};

class TfmExpensesVoucher : public TfmCashVoucher {
    Q_OBJECT
public:
    explicit TfmExpensesVoucher(ShellServices services, QWidget *parent = nullptr);
};
