// The three kinds of ledger voucher and where each keeps its data: header and line tables, the
// number and date fields, the journal's voucher type, and for the one-sided income and expense
// vouchers which side the header and the lines stand on. Rules and procedures that treat the
// kinds alike read the differences from here.
#pragma once

#include <QString>

enum class VoucherKind { Transfer, Income, Expense };

struct VoucherLayout {
    VoucherKind kind;
    QString headerTable;  // "gl.db"
    QString lineTable;    // "glitem.db"
    QString numberField;  // "VoucherNo"
    QString dateField;    // "VoucherDate"
    QString journalType;  // "Gl"
    // Income and expense only: the header's side and its entered (For...) twin, the lines' side
    // and its entered twin. An income header debits its bank account and its lines credit;
    // an expense voucher is the mirror. Empty for transfer vouchers.
    QString headerSide, headerEntered, lineSide, lineEntered;

    // +1 when the header debits its account, -1 when it credits it; the lines take the other sign.
    [[nodiscard]] int headerSign() const { return headerSide == QLatin1String("Dr") ? 1 : -1; }
};

[[nodiscard]] const VoucherLayout &voucherLayout(VoucherKind kind);
