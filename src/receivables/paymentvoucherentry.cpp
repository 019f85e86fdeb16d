/*
 * Enters a receipt voucher for customers or a payment voucher for vendors through the data
 * module's header and line datasets, chosen by m_party. add() reserves a number and edit() finds a
 * stored voucher; both hold a stamp moment and set m_editing. Lines are then appended, changed or
 * removed. save() posts the header, and the header's rules write the whole voucher; cancel() drops
 * the voucher and hands a reserved number back. finish() ends every path, clearing the state and
 * the stamp moment.
 */
#include "receivables/paymentvoucherentry.h"

#include "books/documentnumbers.h"
#include "books/masterdata.h"
#include "books/recordstamp.h"
#include "store/abort.h"
#include "store/prompter.h"
#include "store/session.h"

#include <stdexcept>

PaymentVoucherEntry::PaymentVoucherEntry(MasterData &md, Party party) : m_md(md), m_party(party) {}

PaymentVoucherEntry::~PaymentVoucherEntry()
{
    // Exceptions are swallowed here because the destructor must not throw.
    try {
        cancel();
    } catch (...) {
        // Leaving without a write: the caches are dropped with the data module at worst.
    }
}

Dataset &PaymentVoucherEntry::header() const
{
    return m_party == Party::Customer ? m_md.taArPay() : m_md.taApPay();
}

Dataset &PaymentVoucherEntry::lines() const
{
    return m_party == Party::Customer ? m_md.taARPayItem() : m_md.taApPayItem();
}

QString PaymentVoucherEntry::number() const
{
    return header().string(u"JnlNo");
}

documentnumbers::Series PaymentVoucherEntry::series() const
{
    return m_party == Party::Customer ? documentnumbers::Series::ReceiptVoucher
                                      : documentnumbers::Series::PaymentVoucher;
}

QString PaymentVoucherEntry::partyField() const
{
    return m_party == Party::Customer ? QStringLiteral("ClientCode") : QStringLiteral("VendorCode");
}

void PaymentVoucherEntry::add()
{
    if (m_editing)
        throw std::logic_error("a voucher is already being entered");
    holdStampMoment(m_md.session());
    // The number is reserved before the header row is appended; cancel() hands it back if the
    // voucher is never saved.
    const QString number = documentnumbers::reserveVoucherNumber(m_md.database(), m_md.session(), series());
    header().append();
    header().setValue(u"JnlNo", number);
    // JnlNo and BillNo always carry the same number, which is why find() passes it for both key
    // fields.
    header().setValue(u"BillNo", number);
    header().setValue(u"JnlDate", m_md.session().today);
    m_editing = m_adding = true;
}

bool PaymentVoucherEntry::find(const QString &number)
{
    // The number fills both key fields, matching add() and setNumber().
    if (header().findKey({number, number}))
        return true;
    m_md.prompter().show(Message::byKey(u"NoRecord"));
    return false;
}

EntryResult PaymentVoucherEntry::edit(const QString &number)
{
    if (m_editing)
        throw std::logic_error("a voucher is already being entered");
    if (!find(number))
        return EntryResult::Refused;
    holdStampMoment(m_md.session());
    header().edit();
    m_editing = true;
    m_adding = false;
    return EntryResult::Done;
}

void PaymentVoucherEntry::setNumber(const QString &typed)
{
    // Once lines exist, they are keyed by the number, so it can no longer change.
    if (!m_adding || !lines().isEmpty())
        throw std::logic_error("the number can only be changed while adding, before the first line");
    if (typed.trimmed().isEmpty())
        return;
    // The typed number is moved to the first free number from it, and that number is written to
    // both fields.
    const QString free = documentnumbers::firstFreeNumber(m_md.database(), series(), typed);
    header().setValue(u"JnlNo", free);
    header().setValue(u"BillNo", free);
}

void PaymentVoucherEntry::setParty(const QString &code)
{
    if (!m_editing)
        throw std::logic_error("no voucher is being entered");
    // Setting the same party again is allowed even when lines exist.
    if (!lines().isEmpty() && code != header().string(partyField()))
        throw std::invalid_argument("the party of a voucher with lines cannot change");
    header().setValue(partyField(), code);
}

void PaymentVoucherEntry::setDate(QDate date)
{
    if (!m_editing)
        throw std::logic_error("no voucher is being entered");
    header().setValue(u"JnlDate", date);
}

LineResult PaymentVoucherEntry::postLine(const PaymentLine &line)
{
    Dataset &l = lines();
    // Only the fields the command gives are set; the rest keep their current or default values.
    if (line.invoiceNo)
        l.setValue(u"InvoiceNo", *line.invoiceNo);
    if (line.pay)
        l.setMoney(u"Pay", *line.pay);
    if (line.remark)
        l.setValue(u"Remark", *line.remark);
    return postEnteredLine(l);
}

LineResult PaymentVoucherEntry::addLine(const PaymentLine &line)
{
    if (!m_editing)
        throw std::logic_error("no voucher is being entered");
    lines().append();
    return postLine(line);
}

LineResult PaymentVoucherEntry::changeLine(double itemNo, const PaymentLine &changes)
{
    if (!m_editing)
        throw std::logic_error("no voucher is being entered");
    // Lines are found by the voucher number and the item number together.
    if (!lines().findKey({number(), itemNo})) {
        m_md.prompter().show(Message::byKey(u"NoRecord"));
        return LineResult::Refused;
    }
    lines().edit();
    return postLine(changes);
}

EntryResult PaymentVoucherEntry::deleteLine(double itemNo)
{
    if (!m_editing)
        throw std::logic_error("no voucher is being entered");
    if (!lines().findKey({number(), itemNo})) {
        m_md.prompter().show(Message::byKey(u"NoRecord"));
        return EntryResult::Refused;
    }
    lines().remove();
    return EntryResult::Done;
}

EntryResult PaymentVoucherEntry::save()
{
    if (!m_editing)
        throw std::logic_error("no voucher is being entered");
    // A voucher without lines is refused and stays in entry.
    if (lines().isEmpty()) {
        m_md.prompter().show(Message::byKey(u"NoItem"));
        return EntryResult::Refused;
    }
    // Another workstation stored this number meanwhile (its counter was set back by hand): the
    // lines are filed under the number, so the voucher is refused rather than renumbered.
    if (m_adding && documentnumbers::firstFreeNumber(m_md.database(), series(), number()) != number()) {
        m_md.prompter().show(Message::byKey(u"UsedBy").with(number()));
        return EntryResult::Refused;
    }
    try {
        header().post(); // the rules write it all, or drop it all and throw
    } catch (const AbortOperation &) {
        // No finish() runs on this path, so the voucher stays in entry with its stamp moment held.
        return EntryResult::Refused; // the party refused: the voucher stays for correction
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return EntryResult::Done;
}

void PaymentVoucherEntry::cancel()
{
    if (!m_editing)
        return;
    // Lines are cancelled before the number is handed back, and before the header is cancelled.
    lines().cancel();
    // Only an added voucher reserved its number; an edited voucher's number is already stored.
    if (m_adding)
        documentnumbers::handBack(m_md.database(), m_md.session(), series(), number());
    header().cancel();
    finish();
}

EntryResult PaymentVoucherEntry::remove(const QString &number)
{
    if (m_editing)
        throw std::logic_error("a voucher is being entered");
    if (!find(number))
        return EntryResult::Refused;
    holdStampMoment(m_md.session());
    try {
        header().remove();
    } catch (...) {
        // The stamp moment is released on failure as well as on success.
        m_md.session().stampTime.reset();
        throw;
    }
    m_md.session().stampTime.reset();
    return EntryResult::Done;
}

void PaymentVoucherEntry::finish()
{
    // Both flags and the stamp moment are cleared together, which ends every save or cancel path.
    m_editing = m_adding = false;
    m_md.session().stampTime.reset();
}
