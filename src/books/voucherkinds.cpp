#include "books/voucherkinds.h"

const VoucherLayout &voucherLayout(VoucherKind kind)
{
    static const VoucherLayout transfer{VoucherKind::Transfer, QStringLiteral("gl.db"), QStringLiteral("glitem.db"),
                                        QStringLiteral("VoucherNo"), QStringLiteral("VoucherDate"),
                                        QStringLiteral("Gl"), {}, {}, {}, {}};
    static const VoucherLayout income{VoucherKind::Income, QStringLiteral("IV.db"), QStringLiteral("IVItem.DB"),
                                      QStringLiteral("IVNo"), QStringLiteral("IVDate"), QStringLiteral("IV"),
                                      QStringLiteral("Dr"), QStringLiteral("ForDr"), QStringLiteral("Cr"),
                                      QStringLiteral("ForCr")};
    static const VoucherLayout expense{VoucherKind::Expense, QStringLiteral("EV.db"), QStringLiteral("EVItem.DB"),
                                       QStringLiteral("EVNo"), QStringLiteral("EVDate"), QStringLiteral("EV"),
                                       QStringLiteral("Cr"), QStringLiteral("ForCr"), QStringLiteral("Dr"),
                                       QStringLiteral("ForDr")};
    switch (kind) {
    case VoucherKind::Transfer: return transfer;
    case VoucherKind::Income: return income;
    case VoucherKind::Expense: return expense;
    }
    return transfer;
}
