// The voucher print dialogs (see voucherprintdialogs.h).
#include "reports/ui/voucherprintdialogs.h"

#include "reports/voucherprint.h"
#include "store/database.h"

#include <QLineEdit>

namespace {

const char16_t *captionOf(VoucherKind kind)
{
    switch (kind) {
    case VoucherKind::Income: return u"TdlgIVVoucher.Caption";
    case VoucherKind::Expense: return u"TdlgEVVoucher.Caption";
    case VoucherKind::Transfer: break;
    }
    return u"TdlgGlVoucher.Caption";
}

// The lowest and the highest voucher number of the kind; empty when there is none.
std::pair<QString, QString> numberSpan(Database &db, VoucherKind kind)
{
    const VoucherLayout &v = voucherLayout(kind);
    SqlResult r = db.exec(QStringLiteral(R"(SELECT MIN("%1"), MAX("%1") FROM "%2")")
                              .arg(v.numberField, v.headerTable.section(u'.', 0, 0)));
    if (!r.next())
        return {};
    return {r.value(0).toString(), r.value(1).toString()};
}

} // namespace

VoucherPrintDialog::VoucherPrintDialog(ShellServices services, VoucherKind kind, const QString &voucherNo,
                                       QWidget *parent)
    : ReportDialog(services, captionOf(kind), {}, parent), m_kind(kind)
{
    m_from = addTextBox("wwDBLCFrom", u"VoucherPrint.FromVoucher", 20);
    m_to = addTextBox("wwDBLCTo", u"VoucherPrint.ToVoucher", 20);
    connect(m_from, &QLineEdit::editingFinished, this, [this] { m_to->setText(m_from->text()); });
    const auto [first, last] = voucherNo.isEmpty() ? numberSpan(m_s.db, kind) : std::pair{voucherNo, voucherNo};
    m_from->setText(first);
    m_to->setText(last);
}

ReportModel VoucherPrintDialog::prepare()
{
    return voucherPrint(m_s.db, {m_kind, m_from->text(), m_to->text()});
}

TdlgGlVoucher::TdlgGlVoucher(ShellServices services, const QString &voucherNo, QWidget *parent)
    : VoucherPrintDialog(services, VoucherKind::Transfer, voucherNo, parent)
{
}

TdlgIVVoucher::TdlgIVVoucher(ShellServices services, const QString &voucherNo, QWidget *parent)
    : VoucherPrintDialog(services, VoucherKind::Income, voucherNo, parent)
{
}

TdlgEVVoucher::TdlgEVVoucher(ShellServices services, const QString &voucherNo, QWidget *parent)
    : VoucherPrintDialog(services, VoucherKind::Expense, voucherNo, parent)
{
}
