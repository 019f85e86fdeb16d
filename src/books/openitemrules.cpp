#include "books/openitemrules.h"

#include "books/documentnumbers.h"
#include "books/masterdata.h"
#include "store/abort.h"
#include "store/database.h"
#include "store/dataset.h"
#include "store/prompter.h"
#include "store/session.h"

#include <utility>

namespace {

bool isInvoice(LineRole role)
{
    return role == LineRole::CustomerInvoice || role == LineRole::VendorInvoice;
}

bool isCustomer(LineRole role)
{
    return role == LineRole::CustomerInvoice || role == LineRole::CustomerPayment;
}

// The amount a line of this role moves: the invoice's total or the payment.
Money amountOf(LineRole role, Money dr, Money cr)
{
    return role == LineRole::CustomerInvoice || role == LineRole::VendorPayment ? dr : cr;
}

// The debit and credit of a line of this role that moves this amount.
std::pair<Money, Money> sidesOf(LineRole role, Money amount)
{
    if (role == LineRole::CustomerInvoice || role == LineRole::VendorPayment)
        return {amount, Money()};
    return {Money(), amount};
}

// A customer's invoice is dated by its voucher; one due on its date stays due on it.
void dateInvoice(Dataset &line, QDate date)
{
    const QDate was = line.date(u"InvoiceDate");
    if (was == date)
        return;
    if (line.date(u"DueDate") == was)
        line.setValue(u"DueDate", date);
    line.setValue(u"InvoiceDate", date);
}

// A payment in home currency as the invoice's own currency sees it.
Money inInvoiceCurrency(Money amount, double rate)
{
    return rate == 0 || rate == 1 ? amount : Money::fromDoubleRounded(amount.toDouble() / rate);
}

[[noreturn]] void refuse(Prompter &prompter, const Message &m)
{
    prompter.show(m);
    abortOperation();
}

} // namespace

// The receivable or payable tables a role works on.
struct OpenItemRules::Side {
    Dataset &journal;   // Arjnl / ApJnl
    Dataset &openItems; // Arunpay / ApUnpay
    Dataset &payments;  // ARPAID / APPAID
    Dataset &parties;   // ClientSearch / VendorSearch
    QString partyField; // ClientCode / VendorCode
    const char16_t *missingParty;
    Money tolerance; // of a payment beyond what the invoice owes
    documentnumbers::Series series;
};

Money overPaymentTolerance(LineRole payment)
{
    return Money::fromUnits(payment == LineRole::CustomerPayment ? 5 : 50);
}

RememberedLine rememberLine(const Dataset &line)
{
    return {true,
            line.string(u"AccountCode"),
            line.money(u"Dr"),
            line.money(u"Cr"),
            line.string(u"Period"),
            line.string(u"ClientCode"),
            line.string(u"VendorCode"),
            line.string(u"InvoiceNo"),
            line.string(u"VoucherNo")};
}

OpenItemRules::OpenItemRules(MasterData &md) : m_md(md) {}

OpenItemRules::Side OpenItemRules::side(LineRole role)
{
    if (isCustomer(role))
        return {m_md.taArJnl(),     m_md.taArUnpaid(),     m_md.taArPaidItem(),
                m_md.ClientSearch(), QStringLiteral("ClientCode"), u"NoClient",
                overPaymentTolerance(LineRole::CustomerPayment), documentnumbers::Series::CustomerInvoice};
    return {m_md.taApJnl(),      m_md.taApUnpaid(),     m_md.taApPaidItem(),
            m_md.VendorSearch(), QStringLiteral("VendorCode"), u"NoVendor",
            overPaymentTolerance(LineRole::VendorPayment), documentnumbers::Series::VendorInvoice};
}

void OpenItemRules::readControlAccounts()
{
    // Read from the store, as the first record in key order: another workstation's change counts.
    const TableDef &t = m_md.database().table(u"AcDef.db");
    const auto sql = [&t] {
        return QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %4, %5 LIMIT 1")
            .arg(t.field(u"AR").quoted, t.field(u"AP").quoted, t.quotedName, t.field(u"ID").quoted,
                 Database::quote(QString::fromLatin1(Database::RowId)));
    };
    using Controls = std::pair<QString, QString>;
    std::tie(m_receivable, m_payable) = m_md.database().keptRead<Controls>(t, "control accounts", 0, sql, [](SqlResult &q) {
        return q.next() ? Controls(q.value(0).toString(), q.value(1).toString()) : Controls();
    });
    m_home = m_md.homeCurrency();
    m_controlsRead = true;
}

LineRole OpenItemRules::roleOf(const QString &account, Money dr, Money cr)
{
    if (!m_controlsRead)
        readControlAccounts();
    if (account.isEmpty())
        return LineRole::None;
    const bool debit = dr > Money(), credit = cr > Money();
    if (account == m_receivable)
        return debit ? LineRole::CustomerInvoice : credit ? LineRole::CustomerPayment : LineRole::None;
    if (account == m_payable)
        return credit ? LineRole::VendorInvoice : debit ? LineRole::VendorPayment : LineRole::None;
    return LineRole::None;
}

// A remembered line had open-item effects only when it carried its party and invoice.
LineRole OpenItemRules::rememberedRole(const RememberedLine &old)
{
    if (!old.present || old.invoiceNo.isEmpty())
        return LineRole::None;
    const LineRole role = roleOf(old.account, old.dr, old.cr);
    const QString &party = isCustomer(role) ? old.clientCode : old.vendorCode;
    return party.isEmpty() ? LineRole::None : role;
}

std::optional<OpenItemRules::OpenInvoice> OpenItemRules::openInvoice(LineRole role, const QString &invoiceNo,
                                                                     const RememberedLine &old)
{
    Dataset &items = side(role).openItems;
    if (invoiceNo.isEmpty() || !items.findKey({invoiceNo}))
        return std::nullopt;
    OpenInvoice invoice{items.string(side(role).partyField), items.date(u"InvoiceDate"), items.date(u"DueDate"),
                        items.money(u"ItemTotal"), items.money(u"Paid")};
    if (rememberedRole(old) == role && old.invoiceNo == invoiceNo)
        invoice.paidBefore -= amountOf(role, old.dr, old.cr);
    return invoice;
}

void OpenItemRules::checkLine(Dataset &line, const RememberedLine &old)
{
    const LineRole role = roleOf(line.string(u"AccountCode"), line.money(u"Dr"), line.money(u"Cr"));
    const LineRole before = rememberedRole(old);
    if (isInvoice(before) && (before != role || old.invoiceNo != line.string(u"InvoiceNo") ||
                              (isCustomer(role) ? old.clientCode : old.vendorCode) !=
                                  line.string(side(role).partyField)))
        refuseIfPaid(before, old.invoiceNo);
    if (role == LineRole::None) {
        const QString account = line.string(u"AccountCode");
        if (!m_receivable.isEmpty() && account != m_receivable)
            line.clear(u"ClientCode");
        if (!m_payable.isEmpty() && account != m_payable)
            line.clear(u"VendorCode");
        if (account != m_receivable && account != m_payable) {
            line.clear(u"InvoiceNo");
            line.setMoney(u"ItemTotal", {});
            line.setMoney(u"Paid", {});
        }
        return;
    }
    line.clear(isCustomer(role) ? u"VendorCode" : u"ClientCode");
    if (isInvoice(role))
        checkInvoice(line, role, old);
    else
        checkPayment(line, role, old);
}

// A new invoice: numbered from its series when it has no number (the counter moves at once), dated
// by the voucher (a vendor's invoice keeps the date it was given), due on its date unless given.
void OpenItemRules::checkInvoice(Dataset &line, LineRole role, const RememberedLine &old)
{
    Side s = side(role);
    Prompter &prompter = m_md.prompter();
    const QDate voucherDate = m_md.taGl().date(u"VoucherDate");
    const QString party = line.string(s.partyField);
    if (party.isEmpty())
        refuse(prompter, Message::byKey(role == LineRole::CustomerInvoice ? u"InputClient" : u"InputVendor"));
    if (!s.parties.findKey({party}))
        refuse(prompter, Message::byKey(s.missingParty).with(party));
    if (line.string(u"InvoiceNo").isEmpty() && line.state() == DatasetState::Insert) {
        const QString next = documentnumbers::reserveInvoiceNumber(m_md.database(), m_md.session(), s.series);
        m_md.voucherMemory().reservedInvoices.append({s.series, next});
        line.setValue(u"InvoiceNo", next);
    }
    QString number = line.string(u"InvoiceNo");
    if (number.isEmpty())
        refuse(prompter, Message::byKey(u"InputInv"));
    if (role == LineRole::CustomerInvoice)
        dateInvoice(line, voucherDate);
    else if (!line.date(u"InvoiceDate").isValid())
        line.setValue(u"InvoiceDate", voucherDate);
    if (!line.date(u"DueDate").isValid())
        line.setValue(u"DueDate", line.date(u"InvoiceDate"));
    const bool ownNumber = rememberedRole(old) == role && old.invoiceNo == number;
    if (ownNumber)
        refuseIfBelowPaid(role, number, amountOf(role, line.money(u"Dr"), line.money(u"Cr")));
    if (!ownNumber) {
        const auto taken = [&s](const QString &n) { return s.openItems.findKey({n}); };
        if (!documentnumbers::confirmInvoiceNumber(prompter, s.series, number, taken))
            abortOperation();
        line.setValue(u"InvoiceNo", number);
    }
}

// A payment of an open invoice: the invoice's party, dates and amounts come with it; more than
// is still to be paid is refused.
void OpenItemRules::checkPayment(Dataset &line, LineRole role, const RememberedLine &old)
{
    Side s = side(role);
    Prompter &prompter = m_md.prompter();
    const QString number = line.string(u"InvoiceNo");
    if (number.isEmpty())
        refuse(prompter, Message::byKey(u"SelectInv"));
    const std::optional<OpenInvoice> invoice = openInvoice(role, number, old);
    if (!invoice)
        refuse(prompter, Message::byKey(u"NoInvoice").with(number));
    line.setValue(s.partyField, invoice->party);
    line.setValue(u"InvoiceDate", invoice->invoiceDate);
    line.setValue(u"DueDate", invoice->dueDate);
    line.setMoney(u"ItemTotal", invoice->itemTotal);
    line.setMoney(u"Paid", invoice->paidBefore);
    const Money pay = amountOf(role, line.money(u"Dr"), line.money(u"Cr"));
    if (pay - invoice->outstanding() > s.tolerance)
        refuse(prompter, Message::byKey(u"OverPaid"));
}

void OpenItemRules::refuseIfPaid(LineRole role, const QString &invoiceNo)
{
    Dataset &items = side(role).openItems;
    if (items.findKey({invoiceNo}) && !items.money(u"Paid").isZero())
        refuse(m_md.prompter(), Message::byKey(u"InvoiceHasPayments").with(invoiceNo));
}

// An invoice's amount may not fall below what has been paid of it, as no payment may go beyond it.
void OpenItemRules::refuseIfBelowPaid(LineRole role, const QString &invoiceNo, Money total)
{
    Dataset &items = side(role).openItems;
    if (items.findKey({invoiceNo}) && items.money(u"Paid") - total > side(role).tolerance)
        refuse(m_md.prompter(), Message::byKey(u"PaidBeyondTotal").with(invoiceNo));
}

void OpenItemRules::followVoucherDate(Dataset &line)
{
    if (roleOf(line.string(u"AccountCode"), line.money(u"Dr"), line.money(u"Cr")) != LineRole::CustomerInvoice)
        return;
    dateInvoice(line, m_md.taGl().date(u"VoucherDate"));
}

void OpenItemRules::ReleaseLineOpenItems(Dataset &line, const RememberedLine &old)
{
    const LineRole before = rememberedRole(old);
    if (before == LineRole::None || before == roleOf(line.string(u"AccountCode"), line.money(u"Dr"), line.money(u"Cr")))
        return;
    undo(before, old.voucherNo, line.number(u"ItemNo"), old.invoiceNo,
         isCustomer(before) ? old.clientCode : old.vendorCode, amountOf(before, old.dr, old.cr));
}

void OpenItemRules::ReverseLineOpenItems(Dataset &line)
{
    const RememberedLine current = rememberLine(line);
    const LineRole role = rememberedRole(current);
    if (role == LineRole::None)
        return;
    if (isInvoice(role))
        refuseIfPaid(role, current.invoiceNo);
    undo(role, line.string(u"VoucherNo"), line.number(u"ItemNo"), current.invoiceNo,
         isCustomer(role) ? current.clientCode : current.vendorCode, amountOf(role, current.dr, current.cr));
}

// Every effect a line of this role had: its journal row, its open item (an invoice) or its
// payment line and the paid amount of the invoice (a payment), and the party's balance (a party
// no longer on file is reported and left).
void OpenItemRules::undo(LineRole role, const QString &voucherNo, double itemNo, const QString &invoiceNo,
                         const QString &party, Money amount)
{
    Side s = side(role);
    const auto [dr, cr] = sidesOf(role, amount);
    moveJournal(role, voucherNo, invoiceNo, party, -dr, -cr);
    if (isInvoice(role)) {
        if (s.openItems.findKey({invoiceNo}))
            s.openItems.remove();
        moveBalance(role, party, -amount, true);
    } else {
        Money forPay = amount;
        if (s.payments.findKey({voucherNo, itemNo})) {
            forPay = s.payments.money(u"ForPay");
            s.payments.remove();
        }
        addPaid(role, invoiceNo, -amount, -forPay);
        moveBalance(role, party, amount, true);
    }
}

void OpenItemRules::moveBalance(LineRole role, const QString &party, Money change, bool reportMissing)
{
    if (change.isZero() || party.isEmpty())
        return;
    Side s = side(role);
    if (!s.parties.findKey({party})) {
        if (reportMissing)
            m_md.prompter().show(Message::byKey(s.missingParty, Message::Kind::Error).with(party));
        return;
    }
    s.parties.edit();
    s.parties.setMoney(u"CurrentBal", s.parties.money(u"CurrentBal") + change);
    s.parties.post();
}

void OpenItemRules::addPaid(LineRole role, const QString &invoiceNo, Money pay, Money forPay)
{
    Dataset &items = side(role).openItems;
    if ((pay.isZero() && forPay.isZero()) || invoiceNo.isEmpty() || !items.findKey({invoiceNo}))
        return;
    items.edit();
    items.setMoney(u"Paid", items.money(u"Paid") + pay);
    items.setMoney(u"ForPaid", items.money(u"ForPaid") + forPay);
    items.post();
}

// The voucher's row for an invoice holds the sum of the voucher's lines on it: moved by each
// line's change, dated by the voucher, typed "In" while an invoice line is among them, and gone
// when no line is left on it.
void OpenItemRules::moveJournal(LineRole role, const QString &voucherNo, const QString &invoiceNo, const QString &party,
                                Money dr, Money cr)
{
    Side s = side(role);
    Dataset &j = s.journal;
    Money totalDr = dr, totalCr = cr;
    if (j.findKey({voucherNo, invoiceNo})) {
        totalDr += j.money(u"TotalDr");
        totalCr += j.money(u"TotalCr");
        if (totalDr.isZero() && totalCr.isZero()) {
            j.remove();
            return;
        }
        j.edit();
    } else {
        if (totalDr.isZero() && totalCr.isZero())
            return;
        j.insert();
        j.setValue(u"JnlNo", voucherNo);
        j.setValue(u"BillNo", invoiceNo);
    }
    j.setValue(u"JnlDate", m_md.taGl().date(u"VoucherDate"));
    if (!party.isEmpty())
        j.setValue(s.partyField, party);
    j.setMoney(u"TotalDr", totalDr);
    j.setMoney(u"ForTotalDr", totalDr);
    j.setMoney(u"TotalCr", totalCr);
    j.setMoney(u"ForTotalCr", totalCr);
    j.setValue(u"CurCode", m_home);
    j.setValue(u"CurRate", 1.0);
    const Money invoicePart = isCustomer(role) ? totalDr : totalCr;
    j.setValue(u"VoucherType", invoicePart.isZero() ? QStringLiteral("PM") : QStringLiteral("In"));
    j.setValue(u"Source", QStringLiteral("GL"));
    j.post();
}

// While vouchers are re-posted an invoice's amounts stay, but it follows its voucher's number and
// its line's dates: aging and the statements read them from the open item.
void OpenItemRules::followVoucher(LineRole role, const QString &voucherNo, const Dataset &line)
{
    Dataset &items = side(role).openItems;
    const QDate invoiceDate = line.date(u"InvoiceDate"), dueDate = line.date(u"DueDate");
    if (!items.findKey({line.string(u"InvoiceNo")}) ||
        (items.string(u"JnlNo") == voucherNo && items.date(u"InvoiceDate") == invoiceDate &&
         items.date(u"JnlDate") == invoiceDate && items.date(u"DueDate") == dueDate))
        return;
    items.edit();
    items.setValue(u"JnlNo", voucherNo);
    items.setValue(u"JnlDate", invoiceDate);
    items.setValue(u"InvoiceDate", invoiceDate);
    items.setValue(u"DueDate", dueDate);
    items.post();
}

void OpenItemRules::PostLineOpenItems(Dataset &line, const RememberedLine &old)
{
    const Money dr = line.money(u"Dr"), cr = line.money(u"Cr");
    const LineRole role = roleOf(line.string(u"AccountCode"), dr, cr);
    Side s = side(role);
    const QString invoiceNo = line.string(u"InvoiceNo");
    const QString party = role == LineRole::None ? QString() : line.string(s.partyField);
    if (role == LineRole::None || invoiceNo.isEmpty() || party.isEmpty())
        return;
    // The former effects of the same role are moved; those of another role are already gone.
    const bool sameRole = rememberedRole(old) == role;
    const QString oldInvoice = sameRole ? old.invoiceNo : QString();
    const QString oldParty = sameRole ? (isCustomer(role) ? old.clientCode : old.vendorCode) : QString();
    const Money oldAmount = sameRole ? amountOf(role, old.dr, old.cr) : Money();
    const Money amount = amountOf(role, dr, cr);
    const QString voucherNo = line.string(u"VoucherNo");
    const QDate voucherDate = m_md.taGl().date(u"VoucherDate");
    const QString &home = m_home;
    const bool reposting = m_md.session().reposting;
    const bool invoiceMoved = !oldInvoice.isEmpty() && oldInvoice != invoiceNo;
    // A renumbered voucher's lines take their journal part and payment line to the new number.
    const bool voucherMoved = sameRole && old.voucherNo != voucherNo;

    if (!sameRole) {
        moveJournal(role, voucherNo, invoiceNo, party, dr, cr);
    } else if (invoiceMoved || voucherMoved) {
        moveJournal(role, old.voucherNo, oldInvoice, oldParty, -old.dr, -old.cr);
        moveJournal(role, voucherNo, invoiceNo, party, dr, cr);
    } else {
        moveJournal(role, voucherNo, invoiceNo, party, dr - old.dr, cr - old.cr);
    }

    if (isInvoice(role)) {
        if (reposting) {
            followVoucher(role, voucherNo, line);
        } else {
            if (invoiceMoved && s.openItems.findKey({oldInvoice}))
                s.openItems.remove();
            const bool existing = s.openItems.findKey({invoiceNo});
            if (existing) {
                s.openItems.edit();
            } else {
                s.openItems.insert();
                s.openItems.setValue(u"InvoiceNo", invoiceNo);
                s.openItems.setMoney(u"Paid", {});
                s.openItems.setMoney(u"ForPaid", {});
            }
            s.openItems.setValue(u"JnlNo", voucherNo);
            s.openItems.setValue(u"JnlDate", line.date(u"InvoiceDate"));
            s.openItems.setValue(u"InvoiceDate", line.date(u"InvoiceDate"));
            s.openItems.setValue(s.partyField, party);
            s.openItems.setValue(u"DueDate", line.date(u"DueDate"));
            s.openItems.setMoney(u"ItemTotal", amount);
            s.openItems.setMoney(u"ForeignItemTotal", amount);
            s.openItems.setValue(u"CurCode", home);
            s.openItems.setValue(u"CurRate", 1.0);
            s.openItems.setValue(u"Type", QStringLiteral("In"));
            s.openItems.post();
        }
    } else {
        // The payment line carries the invoice's currency, as a receipt's line does: its ForPay is
        // what the invoice's ForPaid moves by, so the payment lines add up to the open item.
        Money oldForPay;
        const double itemNo = line.number(u"ItemNo");
        if (s.payments.findKey({sameRole ? old.voucherNo : voucherNo, itemNo})) {
            oldForPay = s.payments.money(u"ForPay");
            if (voucherMoved) {
                s.payments.remove();
                s.payments.insert();
            } else {
                s.payments.edit();
            }
        } else {
            s.payments.insert();
        }
        const bool invoiceFound = s.openItems.findKey({invoiceNo});
        const double rate = invoiceFound ? s.openItems.number(u"CurRate") : 1.0;
        const Money forPay = inInvoiceCurrency(amount, rate);
        Money forPaidBefore = invoiceFound ? s.openItems.money(u"ForPaid") : Money();
        if (!invoiceMoved)
            forPaidBefore -= oldForPay;
        s.payments.setValue(u"JnlNo", voucherNo);
        s.payments.setValue(u"ItemNo", itemNo);
        s.payments.setValue(u"InvoiceNo", invoiceNo);
        s.payments.setValue(u"JnlDate", voucherDate);
        s.payments.setValue(u"DiscountRate", 0.0);
        s.payments.setMoney(u"DiscountAmount", {});
        s.payments.setMoney(u"ItemTotal", line.money(u"ItemTotal"));
        s.payments.setMoney(u"ForeignItemTotal", invoiceFound ? s.openItems.money(u"ForeignItemTotal") : line.money(u"ItemTotal"));
        s.payments.setValue(u"CurRate", rate);
        s.payments.setValue(u"CurCode", invoiceFound ? s.openItems.string(u"CurCode") : home);
        s.payments.setMoney(u"Paid", line.money(u"Paid"));
        s.payments.setMoney(u"ForPaid", forPaidBefore);
        s.payments.setMoney(u"Pay", amount);
        s.payments.setMoney(u"ForPay", forPay);
        s.payments.setValue(u"JnlCurCode", home);
        s.payments.setValue(u"JnlCurRate", 1.0);
        s.payments.post();
        if (!reposting) {
            if (invoiceMoved) {
                addPaid(role, oldInvoice, -oldAmount, -oldForPay);
                addPaid(role, invoiceNo, amount, forPay);
            } else {
                addPaid(role, invoiceNo, amount - oldAmount, forPay - oldForPay);
            }
        }
    }

    if (reposting)
        return;
    // An invoice raises the party's balance, a payment lowers it.
    const auto owed = [role](Money m) { return isInvoice(role) ? m : -m; };
    if (!oldParty.isEmpty() && oldParty != party) {
        moveBalance(role, oldParty, owed(-oldAmount), false);
        moveBalance(role, party, owed(amount), false);
    } else {
        moveBalance(role, party, owed(amount - oldAmount), false);
    }
}
