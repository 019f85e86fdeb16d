#include "books/paymentvoucherrules.h"

#include "books/currentvoucher.h"
#include "books/masterdata.h"
#include "books/recordstamp.h"
#include "store/abort.h"
#include "store/cachedapply.h"
#include "store/prompter.h"
#include "store/session.h"

namespace {

// An invoice owing less than this is settled: the unpaid lists leave it out.
const Money settledWithin = Money::fromUnits(50);

Money inInvoiceCurrency(Money amount, double rate)
{
    return rate == 0 || rate == 1 ? amount : Money::fromDoubleRounded(amount.toDouble() / rate);
}

} // namespace

PaymentVoucherRules::PaymentVoucherRules(MasterData &md, Party party)
    : m_md(md), m_party(party), m_header(party == Party::Customer ? md.taArPay() : md.taApPay()),
      m_lines(party == Party::Customer ? md.taARPayItem() : md.taApPayItem()),
      m_openItems(party == Party::Customer ? md.taArUnpaid() : md.taApUnpaid()),
      m_parties(party == Party::Customer ? md.ClientSearch() : md.VendorSearch()),
      m_partyField(party == Party::Customer ? QStringLiteral("ClientCode") : QStringLiteral("VendorCode")),
      m_totalField(party == Party::Customer ? QStringLiteral("TotalCr") : QStringLiteral("TotalDr")),
      m_forTotalField(party == Party::Customer ? QStringLiteral("ForTotalCr") : QStringLiteral("ForTotalDr"))
{
    attachHeader();
    attachLines();
}

void PaymentVoucherRules::attachHeader()
{
    Session &session = m_md.session();
    m_header.onNewRecord = [this](Dataset &h) {
        h.setValue(u"VoucherType", QStringLiteral("PM"));
        h.setValue(u"CurRate", 1.0);
        for (const char16_t *total : {u"TotalDr", u"TotalCr", u"ForTotalDr", u"ForTotalCr"})
            h.setMoney(total, {});
        m_oldParty.clear();
        m_oldTotal = {};
    };
    m_header.beforeInsert = [this](Dataset &) { m_nextLine = 1; };
    m_header.afterInsert = [this, &session](Dataset &h) {
        stampRecord(h, session);
        m_lines.first();
    };
    m_header.beforeEdit = [this](Dataset &h) {
        m_oldParty = h.string(m_partyField);
        m_oldTotal = h.money(m_totalField);
    };
    m_header.afterEdit = [this, &session](Dataset &h) {
        stampRecord(h, session);
        m_nextLine = 1;
        for (bool more = m_lines.first(); more; more = m_lines.next())
            m_nextLine = std::max(m_nextLine, int(m_lines.number(u"ItemNo")) + 1);
    };
    m_header.beforePost = [this](Dataset &h) { beforeHeaderPost(h); };
    m_header.afterPost = [this](Dataset &) {
        applyUpdates();
        m_oldParty.clear();
        m_oldTotal = {};
    };
    m_header.afterCancel = [this](Dataset &) { discardUpdates(); };
    m_header.beforeDelete = [this](Dataset &h) {
        moveBalance(h.string(m_partyField), h.money(m_totalField));
        deleteAllLines(m_lines);
    };
    m_header.afterDelete = [this](Dataset &) { applyUpdates(); };
}

void PaymentVoucherRules::attachLines()
{
    Session &session = m_md.session();
    m_lines.onNewRecord = [this](Dataset &) {
        m_oldInvoice.clear();
        m_oldPay = m_oldForPay = {};
    };
    m_lines.beforeEdit = [this](Dataset &line) {
        m_oldInvoice = line.string(u"InvoiceNo");
        m_oldPay = line.money(u"Pay");
        m_oldForPay = line.money(u"ForPay");
    };
    m_lines.afterInsert = [&session](Dataset &line) { stampRecord(line, session); };
    m_lines.afterEdit = [&session](Dataset &line) { stampRecord(line, session); };
    m_lines.beforePost = [this](Dataset &line) { beforeLinePost(line); };
    m_lines.afterPost = [this](Dataset &line) { afterLinePost(line); };
    m_lines.beforeDelete = [this](Dataset &line) { beforeLineDelete(line); };
}

// The voucher's party: required and on file. Its balance moves by the change of the voucher's
// total, or from the former party to the new one.
void PaymentVoucherRules::beforeHeaderPost(Dataset &h)
{
    const QString party = h.string(m_partyField);
    requireParty(party);
    h.setValue(u"BillNo", h.string(u"JnlNo"));
    dateLines(h.date(u"JnlDate"));
    const Money total = h.money(m_totalField);
    if (!m_oldParty.isEmpty() && m_oldParty != party) {
        moveBalance(m_oldParty, m_oldTotal);
        moveBalance(party, -total);
    } else {
        moveBalance(party, -(total - m_oldTotal));
    }
}

// The lines are dated by their voucher; a voucher whose date changed takes them along (the payment
// history reads their dates).
void PaymentVoucherRules::dateLines(QDate date)
{
    forEachLine(m_lines, [&date](Dataset &line) {
        if (line.date(u"JnlDate") == date)
            return;
        line.edit();
        line.setValue(u"JnlDate", date);
        line.post();
    });
}

void PaymentVoucherRules::requireParty(const QString &party)
{
    const bool customer = m_party == Party::Customer;
    if (party.isEmpty()) {
        m_md.prompter().show(Message::byKey(customer ? u"InputClient" : u"InputVendor"));
        abortOperation();
    }
    if (!m_parties.findKey({party})) {
        m_md.prompter().show(Message::byKey(customer ? u"NoClient" : u"NoVendor").with(party));
        abortOperation();
    }
}

void PaymentVoucherRules::beforeLinePost(Dataset &line)
{
    const QString invoiceNo = line.string(u"InvoiceNo");
    if (invoiceNo.isEmpty()) {
        line.cancel();
        abortOperation();
    }
    requireParty(m_header.string(m_partyField));
    // Only an open invoice of the voucher's own party: its balance is what the payment lowers.
    if (!m_openItems.findKey({invoiceNo}) || m_openItems.string(m_partyField) != m_header.string(m_partyField)) {
        m_md.prompter().show(Message::byKey(u"NoInvoice").with(invoiceNo));
        abortOperation();
    }
    Money paidBefore = m_openItems.money(u"Paid");
    Money forPaidBefore = m_openItems.money(u"ForPaid");
    if (line.state() == DatasetState::Edit && invoiceNo == m_oldInvoice) {
        paidBefore -= m_oldPay;
        forPaidBefore -= m_oldForPay;
    }
    line.setMoney(u"ItemTotal", m_openItems.money(u"ItemTotal"));
    line.setMoney(u"ForeignItemTotal", m_openItems.money(u"ForeignItemTotal"));
    line.setValue(u"CurCode", m_openItems.string(u"CurCode"));
    line.setValue(u"CurRate", m_openItems.number(u"CurRate"));
    line.setMoney(u"Paid", paidBefore);
    line.setMoney(u"ForPaid", forPaidBefore);
    if (line.state() == DatasetState::Insert)
        line.setValue(u"ItemNo", m_nextLine);
    // A payment pays something: nothing or less than nothing would raise what the party owes.
    if (line.money(u"Pay") <= Money()) {
        m_md.prompter().show(Message::byKey(u"InvalidPay", Message::Kind::Warning));
        abortOperation();
    }
    const Money outstanding = line.money(u"ItemTotal") - paidBefore;
    if (outstanding < settledWithin) {
        m_md.prompter().show(Message::byKey(u"InvoicePaid").with(invoiceNo));
        abortOperation();
    }
    if (line.money(u"Pay") > outstanding)
        line.setMoney(u"Pay", outstanding);
    line.setValue(u"JnlDate", m_header.date(u"JnlDate"));
    line.setMoney(u"ForPay", inInvoiceCurrency(line.money(u"Pay"), line.number(u"CurRate")));
}

void PaymentVoucherRules::afterLinePost(Dataset &line)
{
    ++m_nextLine;
    const QString invoiceNo = line.string(u"InvoiceNo");
    if (!m_oldInvoice.isEmpty() && m_oldInvoice != invoiceNo) {
        addPaid(m_oldInvoice, -m_oldPay, -m_oldForPay);
        addPaid(invoiceNo, line.money(u"Pay"), line.money(u"ForPay"));
    } else {
        addPaid(invoiceNo, line.money(u"Pay") - m_oldPay, line.money(u"ForPay") - m_oldForPay);
    }
    addToTotal(line.money(u"Pay") - m_oldPay);
    m_oldInvoice.clear();
    m_oldPay = m_oldForPay = {};
}

void PaymentVoucherRules::beforeLineDelete(Dataset &line)
{
    addPaid(line.string(u"InvoiceNo"), -line.money(u"Pay"), -line.money(u"ForPay"));
    addToTotal(-line.money(u"Pay"));
}

// While the voucher is being entered its totals are the sum of its lines' payments: taken from
// the stored voucher as its edit starts, then moved by each line's change.
void PaymentVoucherRules::addToTotal(Money change)
{
    if (!m_header.isBeingEntered() || change.isZero())
        return;
    const Money total = m_header.money(m_totalField) + change;
    m_header.setMoney(m_totalField, total);
    m_header.setMoney(m_forTotalField, total);
}

void PaymentVoucherRules::addPaid(const QString &invoiceNo, Money pay, Money forPay)
{
    if ((pay.isZero() && forPay.isZero()) || !m_openItems.findKey({invoiceNo}))
        return;
    m_openItems.edit();
    m_openItems.setMoney(u"Paid", m_openItems.money(u"Paid") + pay);
    m_openItems.setMoney(u"ForPaid", m_openItems.money(u"ForPaid") + forPay);
    m_openItems.post();
}

// A party no longer on file keeps nothing to move.
void PaymentVoucherRules::moveBalance(const QString &party, Money change)
{
    if (change.isZero() || party.isEmpty() || !m_parties.findKey({party}))
        return;
    m_parties.edit();
    m_parties.setMoney(u"CurrentBal", m_parties.money(u"CurrentBal") + change);
    m_parties.post();
}

void PaymentVoucherRules::applyUpdates()
{
    const QVector<Dataset *> tables{&m_header, &m_lines, &m_parties, &m_openItems};
    try {
        CachedApply::apply(m_md.database(), tables);
    } catch (...) {
        CachedApply::cancel(tables);
        throw;
    }
}

void PaymentVoucherRules::discardUpdates()
{
    CachedApply::cancel({&m_header, &m_lines, &m_parties, &m_openItems});
}
