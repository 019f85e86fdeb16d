// The stored vouchers of a kind, one summary row each in number order: what the voucher forms'
// search list and the command line's voucher list show. Read in one query; nothing is changed.
#pragma once

#include "base/money.h"
#include "books/voucherkinds.h"

#include <QDate>
#include <QList>
#include <QString>

class Database;

struct VoucherSummary {
    QString number;
    QDate date;
    QString period;
    QString reference; // transfer: Ref, income and expense: ChequeNo
    QString account;   // income and expense: the bank account; empty for transfer vouchers
    Money debit;       // transfer: TotalDr, income and expense: Dr
    Money credit;      // transfer: TotalCr, income and expense: Cr
    QString remark;    // transfer: Memo, income and expense: Remark
};

[[nodiscard]] QList<VoucherSummary> voucherSummaries(Database &db, VoucherKind kind);

// The accounts a voucher line or header can take, in code order: the whole chart, or only the
// bank accounts (Bank ticked) that income and expense vouchers are received into or paid from.
struct AccountChoice {
    QString code;
    QString name;
};
[[nodiscard]] QList<AccountChoice> accountChoices(Database &db, bool banksOnly);
