// The three voucher print dialogs: a range of voucher numbers, "From" and "To", printed one
// voucher a page. Opened from a voucher window they show its current voucher in both boxes,
// otherwise the first and the last voucher.
#pragma once

#include "reports/ui/reportdialog.h"
#include "books/voucherkinds.h"

class VoucherPrintDialog : public ReportDialog {
    Q_OBJECT
public:
    // voucherNo: the voucher of the window the dialog is opened from; empty for the whole range.
    VoucherPrintDialog(ShellServices services, VoucherKind kind, const QString &voucherNo, QWidget *parent = nullptr);

    [[nodiscard]] QLineEdit *fromBox() const { return m_from; }
    [[nodiscard]] QLineEdit *toBox() const { return m_to; }

protected:
    ReportModel prepare() override;

private:
    VoucherKind m_kind;
    QLineEdit *m_from, *m_to;
};

class TdlgGlVoucher : public VoucherPrintDialog {
    Q_OBJECT
public:
    explicit TdlgGlVoucher(ShellServices services, const QString &voucherNo = {}, QWidget *parent = nullptr);
};

class TdlgIVVoucher : public VoucherPrintDialog {
    Q_OBJECT
public:
    explicit TdlgIVVoucher(ShellServices services, const QString &voucherNo = {}, QWidget *parent = nullptr);
};

class TdlgEVVoucher : public VoucherPrintDialog {
    Q_OBJECT
public:
    explicit TdlgEVVoucher(ShellServices services, const QString &voucherNo = {}, QWidget *parent = nullptr);
};
