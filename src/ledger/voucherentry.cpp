/*
 * Runs a voucher's entry over the data module's header and line datasets of one kind. add or edit
 * opens a voucher and sets m_editing. Lines pass readyForLines, then append or edit, fill and
 * post. save or cancel closes the voucher through finish. Each opening step holds one stamp moment
 * in the session, which finish or remove releases. Refusals show a keyed message through the
 * prompter and return Refused, while calls made in the wrong order throw std::logic_error.
 */
#include "ledger/voucherentry.h"

#include "ledger/periods.h"
#include "store/abort.h"
#include "books/chartaccounts.h"
#include "books/documentnumbers.h"
#include "books/masterdata.h"
#include "books/recordstamp.h"
#include "store/prompter.h"
#include "store/session.h"

#include <stdexcept>

namespace {

// Each kind has its own number series; the return after the switch covers a value outside the
// enumerators.
documentnumbers::Series seriesOf(VoucherKind kind)
{
    switch (kind) {
    case VoucherKind::Transfer: return documentnumbers::Series::TransferVoucher;
    case VoucherKind::Income: return documentnumbers::Series::IncomeVoucher;
    case VoucherKind::Expense: return documentnumbers::Series::ExpenseVoucher;
    }
    return documentnumbers::Series::TransferVoucher;
}

// |difference| < 0.00005: amounts are held to four decimals, so only an exact match passes.
bool balances(Money difference)
{
    // With amounts held to four decimals, a difference of 0.0001 is one unit, and 2 is not below
    // 1, so it does not balance.
    return 2 * difference.abs().units() < 1;
}

} // namespace

VoucherEntry::VoucherEntry(MasterData &md, VoucherKind kind) : m_md(md), m_layout(voucherLayout(kind)) {}

VoucherEntry::~VoucherEntry()
{
    // A destructor must not throw, so any failure of cancel is swallowed here.
    try {
        cancel();
    } catch (...) {
        // Leaving without a write: the caches are dropped with the data module at worst.
    }
}

Dataset &VoucherEntry::header() const
{
    return m_md.voucherHeader(m_layout.kind);
}

Dataset &VoucherEntry::lines() const
{
    return m_md.voucherLines(m_layout.kind);
}

QString VoucherEntry::number() const
{
    return header().string(m_layout.numberField);
}

void VoucherEntry::refuse(const QString &key, bool warning) const
{
    m_md.prompter().show(Message::byKey(key, warning ? Message::Kind::Warning : Message::Kind::Information));
}

EntryResult VoucherEntry::add()
{
    if (m_editing)
        throw std::logic_error("a voucher is already being entered");
    // The number is reserved before the header is appended, so the new header gets it straight
    // away.
    holdStampMoment(m_md.session()); // one stamp for every record of the voucher
    const QString number =
        documentnumbers::reserveVoucherNumber(m_md.database(), m_md.session(), seriesOf(m_layout.kind));
    Dataset &h = header();
    h.append();
    h.setValue(m_layout.numberField, number);
    h.setValue(m_layout.dateField, m_md.session().today);
    m_editing = m_adding = true;
    // Done is returned even when no period was found; readyForLines looks the period up again when
    // the lines are entered.
    lookUpPeriod(true);
    return EntryResult::Done;
}

bool VoucherEntry::findVoucher(const QString &number)
{
    if (header().findKey({number}))
        return true;
    refuse(QStringLiteral("NoRecord"));
    return false;
}

EntryResult VoucherEntry::edit(const QString &number)
{
    if (m_editing)
        throw std::logic_error("a voucher is already being entered");
    if (!findVoucher(number))
        return EntryResult::Refused;
    // No voucher is opened while reposting runs or when its stored period is not open.
    if (m_md.session().reposting || !periods::isPeriodOpen(m_md.database(), header().string(u"Period"))) {
        refuse(QStringLiteral("PeriodLocked"), true);
        return EntryResult::Refused;
    }
    holdStampMoment(m_md.session());
    header().edit();
    m_editing = true;
    m_adding = false;
    return EntryResult::Done;
}

EntryResult VoucherEntry::setNumber(const QString &typed)
{
    // Lines are keyed by the voucher number (see findKey in changeLine), so the number may change
    // only before the first line.
    if (!isAdding() || !lines().isEmpty())
        throw std::logic_error("the number can only be changed while adding, before the first line");
    if (typed.trimmed().isEmpty()) // nothing typed: the number proposed stays
        return EntryResult::Done;
    header().setValue(m_layout.numberField,
                      documentnumbers::firstFreeNumber(m_md.database(), seriesOf(m_layout.kind), typed));
    return EntryResult::Done;
}

// The period of the voucher's date; when it is found, the lines follow the voucher into it.
bool VoucherEntry::lookUpPeriod(bool fromAdd)
{
    Dataset &h = header();
    const periods::Lookup found = periods::periodOfDate(m_md.database(), m_md.session(), h.date(m_layout.dateField));
    // The lookup may move the date, and the moved date is written back even when the period is
    // refused.
    if (found.date != h.date(m_layout.dateField))
        h.setValue(m_layout.dateField, found.date);
    if (!found.errorKey.isEmpty()) {
        // During add, a date outside every period passes silently and leaves Period as it was.
        // Every other error is shown.
        if (!(fromAdd && found.errorKey == QLatin1String("NotInPeriod")))
            refuse(found.errorKey, true);
        return false;
    }
    h.setValue(u"Period", found.period);
    // Existing lines are reposted so that they take the new period.
    if (!lines().isEmpty())
        m_md.repostLines(m_layout.kind);
    return true;
}

EntryResult VoucherEntry::setDate(QDate date)
{
    if (!m_editing)
        throw std::logic_error("no voucher is being entered");
    // The date is stored before the lookup, so on refusal the voucher keeps the new date but its
    // old period.
    header().setValue(m_layout.dateField, date);
    return lookUpPeriod(false) ? EntryResult::Done : EntryResult::Refused;
}

void VoucherEntry::setBankAccount(const QString &account)
{
    if (m_layout.kind == VoucherKind::Transfer)
        throw std::logic_error("a transfer voucher has no bank account");
    header().setValue(u"AccountCode", account);
}

void VoucherEntry::setAmount(Money amount)
{
    if (m_layout.kind == VoucherKind::Transfer)
        throw std::logic_error("a transfer voucher has no header amount");
    header().setMoney(m_layout.headerEntered, amount);
}

// Entering the lines: the voucher needs its period first; an income or expense voucher also
// its bank account and its amount.
bool VoucherEntry::readyForLines()
{
    if (!m_editing)
        throw std::logic_error("no voucher is being entered");
    // The period is looked up only when none is held, so a voucher that has one is not checked
    // against its date again.
    if (header().string(u"Period").isEmpty() && !lookUpPeriod(false))
        return false;
    if (m_layout.kind == VoucherKind::Transfer)
        return true;
    if (header().string(u"AccountCode").isEmpty()) {
        refuse(QStringLiteral("DebitCode"));
        return false;
    }
    // requireBankAccount shows its own refusal.
    if (!requireBankAccount(m_md.database(), m_md.prompter(), header().string(u"AccountCode")))
        return false;
    if (header().money(m_layout.headerEntered).isZero()) {
        refuse(QStringLiteral("DebitAmount"));
        return false;
    }
    return true;
}

void VoucherEntry::fill(const VoucherLine &line)
{
    Dataset &l = lines();
    const bool transfer = m_layout.kind == VoucherKind::Transfer;
    // The kind is checked before any field is set: a transfer line takes Dr and Cr, an income or
    // expense line takes an amount.
    if ((transfer && line.amount) || (!transfer && (line.dr || line.cr)))
        throw std::invalid_argument(transfer ? "a transfer line has a debit and a credit, not an amount"
                                             : "an income or expense line has an amount, not a debit and a credit");
    if (line.account)
        l.setValue(u"AccountCode", *line.account);
    if (line.dr)
        l.setMoney(u"Dr", *line.dr);
    if (line.cr)
        l.setMoney(u"Cr", *line.cr);
    if (line.amount)
        l.setMoney(m_layout.lineEntered, *line.amount);
    if (line.remark)
        l.setValue(u"Remark", *line.remark);
    if (line.clientCode)
        l.setValue(u"ClientCode", *line.clientCode);
    if (line.vendorCode)
        l.setValue(u"VendorCode", *line.vendorCode);
    if (line.invoiceNo)
        l.setValue(u"InvoiceNo", *line.invoiceNo);
    if (line.invoiceDate)
        l.setValue(u"InvoiceDate", *line.invoiceDate);
    if (line.dueDate)
        l.setValue(u"DueDate", *line.dueDate);
}

LineResult VoucherEntry::postLine()
{
    return postEnteredLine(lines());
}

LineResult postEnteredLine(Dataset &l)
{
    try {
        // Three outcomes: posted; dropped when the rules cancelled the line themselves; refused
        // when the line is still being entered, in which case it is cancelled so the dataset is
        // left out of entry.
        l.post();
        return LineResult::Posted;
    } catch (const AbortOperation &) {
        if (!l.isBeingEntered())
            return LineResult::Dropped;
        l.cancel();
        return LineResult::Refused;
    } catch (...) {
        l.cancel();
        throw;
    }
}

LineResult VoucherEntry::addLine(const VoucherLine &line)
{
    // Checked before append, so a refusal leaves no line half-started.
    if (!readyForLines())
        return LineResult::Refused;
    lines().append();
    fill(line);
    return postLine();
}

LineResult VoucherEntry::changeLine(double itemNo, const VoucherLine &changes)
{
    if (!readyForLines())
        return LineResult::Refused;
    // A line's key is the voucher number together with its item number.
    if (!lines().findKey({number(), itemNo})) {
        refuse(QStringLiteral("NoRecord"));
        return LineResult::Refused;
    }
    lines().edit();
    fill(changes);
    return postLine();
}

EntryResult VoucherEntry::deleteLine(double itemNo)
{
    if (!m_editing)
        throw std::logic_error("no voucher is being entered");
    if (!lines().findKey({number(), itemNo})) {
        refuse(QStringLiteral("NoRecord"));
        return EntryResult::Refused;
    }
    try {
        lines().remove();
    } catch (const AbortOperation &) {
        return EntryResult::Refused; // the rules told why ("InvoiceHasPayments")
    }
    return EntryResult::Done;
}

VoucherLine VoucherEntry::proposal() const
{
    // Transfer: a balance of 250 proposes Cr 250, one of -250 proposes Dr 250, and zero proposes
    // nothing. Income or expense: any nonzero balance, with its sign.
    const Money balance = header().money(u"Balance");
    VoucherLine p;
    if (m_layout.kind != VoucherKind::Transfer) {
        if (!balance.isZero())
            p.amount = balance;
    } else if (balance > Money()) {
        p.cr = balance;
    } else if (balance < Money()) {
        p.dr = -balance;
    }
    return p;
}

EntryResult VoucherEntry::save()
{
    if (!m_editing)
        throw std::logic_error("no voucher is being entered");
    Dataset &h = header();
    // A header no longer being entered was posted into the caches by an earlier save whose write
    // failed; applyVoucherUpdates writes it again.
    if (!h.isBeingEntered()) { // posted before, its write failed: write it again
        m_md.applyVoucherUpdates(m_layout.kind);
        finish();
        return EntryResult::Done;
    }
    if (lines().isBeingEntered()) { // a line typed in the grid and not yet posted
        try {
            lines().post();
        } catch (const AbortOperation &) {
            // When the rules dropped the line themselves, save goes on without it.
            if (lines().isBeingEntered())
                return EntryResult::Refused; // the line stays for correction
        }
    }
    // The number is checked last, so the number question is asked only after balance, lines,
    // period and bank account have passed.
    if (!balances(h.money(u"Balance"))) {
        refuse(QStringLiteral("NotBal"));
        return EntryResult::Refused;
    }
    if (lines().isEmpty()) {
        refuse(QStringLiteral("NoItem"));
        return EntryResult::Refused;
    }
    if (h.string(u"Period").isEmpty()) {
        refuse(QStringLiteral("NoPeriod"));
        return EntryResult::Refused;
    }
    if (m_layout.kind != VoucherKind::Transfer && h.string(u"AccountCode").isEmpty()) {
        refuse(QStringLiteral("DebitCode"));
        return EntryResult::Refused;
    }
    if (m_adding) {
        QString free = number();
        // confirmVoucherNumber may change free. When it does, the voucher is renumbered before the
        // header is posted.
        if (!documentnumbers::confirmVoucherNumber(m_md.database(), m_md.prompter(), seriesOf(m_layout.kind), free))
            return EntryResult::Refused;
        if (free != number())
            m_md.renumberVoucher(m_layout.kind, free);
    }
    h.post(); // writes the voucher; a failure leaves it posted into the caches only
    finish();
    return EntryResult::Done;
}

void VoucherEntry::cancel()
{
    if (!m_editing)
        return;
    // The lines are cancelled before the number is handed back and the header is dropped.
    lines().cancel();
    if (m_adding)
        documentnumbers::handBack(m_md.database(), m_md.session(), seriesOf(m_layout.kind), number());
    Dataset &h = header();
    if (h.isBeingEntered())
        h.cancel(); // the rules drop every cached change of the voucher
    else
        m_md.discardVoucherUpdates(m_layout.kind);
    finish();
}

void VoucherEntry::finish()
{
    // m_adding is left as it is; isAdding also reads m_editing, so it turns false here.
    m_editing = false;
    m_md.session().stampTime.reset();
}

EntryResult VoucherEntry::remove(const QString &number)
{
    if (m_editing)
        throw std::logic_error("a voucher is being entered");
    if (!findVoucher(number))
        return EntryResult::Refused;
    // The same checks as edit.
    if (m_md.session().reposting || !periods::isPeriodOpen(m_md.database(), header().string(u"Period"))) {
        refuse(QStringLiteral("PeriodLocked"), true);
        return EntryResult::Refused;
    }
    holdStampMoment(m_md.session());
    // Every path out of here releases the stamp moment, and a refused or failing delete discards
    // the cached updates so that nothing is deleted.
    try {
        header().remove();
    } catch (const AbortOperation &) {
        m_md.discardVoucherUpdates(m_layout.kind); // a line refused to go: nothing is deleted
        m_md.session().stampTime.reset();
        return EntryResult::Refused;
    } catch (...) {
        m_md.discardVoucherUpdates(m_layout.kind);
        m_md.session().stampTime.reset();
        throw;
    }
    m_md.session().stampTime.reset();
    return EntryResult::Done;
}
