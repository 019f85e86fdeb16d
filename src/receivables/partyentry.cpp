/*
 * Drives the customer or vendor file's commands against the data module's datasets, chosen by the
 * party kind. Add or Edit sets m_active and caches the party record's updates. Opening-invoice
 * rows are edited in a range limited to the current code, and each change recomputes OpeningBal.
 * Save checks the record and the invoice numbers, then writes the party, opening and open-item
 * caches inside one Transaction. Cancel drops all three caches, and the destructor calls it, so no
 * entry is left active once the object is gone.
 */
#include "receivables/partyentry.h"

#include "books/masterdata.h"
#include "books/masterfilecodes.h"
#include "receivables/currencies.h"
#include "shell/rights.h"
#include "store/cachedapply.h"
#include "store/database.h"
#include "store/dataset.h"
#include "store/prompter.h"
#include "store/session.h"

PartyEntry::PartyEntry(MasterData &md, PartyKind kind) : m_md(md), m_file(partyFile(kind))
{
    // The first index field is the party code, which lets setRange({code}, {code}) limit the rows
    // to one party; InvoiceNo orders the rows within that party.
    rows().setIndexFields({QString::fromLatin1(m_file.codeField), QStringLiteral("InvoiceNo")});
}

PartyEntry::~PartyEntry()
{
    cancel();
}

Dataset &PartyEntry::party() const
{
    return partyDataset(m_md, m_file.kind);
}

Dataset &PartyEntry::rows() const
{
    return openingDataset(m_md, m_file.kind);
}

Dataset &PartyEntry::openItems() const
{
    return openItemDataset(m_md, m_file.kind);
}

bool PartyEntry::isAdding() const
{
    // Insert state alone is not enough, because the dataset may be in Insert without an Add from
    // this object.
    return m_active && party().state() == DatasetState::Insert;
}

QString PartyEntry::code() const
{
    return party().string(QString::fromLatin1(m_file.codeField));
}

bool PartyEntry::passes(Right right) const
{
    return rightsGate(m_md.database(), m_md.session(), m_md.prompter(), m_file.functionId, right);
}

PartyOutcome PartyEntry::refuse(const QString &key, const QString &arg) const
{
    Message m = Message::byKey(key);
    // The default argument is a null QString, so no argument is appended; an empty but non-null
    // string would still be appended.
    if (!arg.isNull())
        m = m.with(arg);
    m_md.prompter().show(m);
    return PartyOutcome::Refused;
}

bool PartyEntry::find(const QString &code)
{
    // An empty code is answered false without searching.
    return !code.isEmpty() && party().findKey({code});
}

// The record and everything its opening invoices move are held in this workstation's caches
// from Add or Edit to Save or Cancel.
void PartyEntry::beginChanges()
{
    party().setCachedUpdates(true);
    m_active = true;
}

void PartyEntry::endChanges()
{
    party().setCachedUpdates(false);
    m_active = false;
}

PartyOutcome PartyEntry::add()
{
    // A second Add or Edit while one is active is refused without a message, before the rights
    // gate asks anything.
    if (m_active || !passes(Right::New))
        return PartyOutcome::Refused;
    beginChanges();
    Dataset &p = party();
    p.append();
    p.setValue(QString::fromLatin1(m_file.codeField), proposeCode(m_md.database(), m_file.codes));
    p.setValue(u"CreateDate", m_md.session().today);
    p.setValue(u"Active", true);
    p.setValue(u"PayType", QStringLiteral("1"));
    p.setValue(u"CurCode", currencies::localCurrency(m_md.database()));
    // Each amount gets a default-constructed Money, which the header describes as zero.
    for (const char16_t *amount : {u"OpeningBal", u"CurrentBal", u"CreditLtd"})
        p.setMoney(amount, Money());
    return PartyOutcome::Done;
}

void PartyEntry::setCode(const QString &typed)
{
    if (!isAdding())
        return;
    QString code = typed.trimmed();
    if (code.isEmpty())
        return;
    if (codeIsTaken(m_md.database(), m_file.codes, code)) {
        m_md.prompter().show(Message::byKey(u"UsedBy").with(code));
        // A typed code that is taken, for example "A0007", is replaced by the first free code that
        // firstFreeCode finds from it; only the message tells the user.
        code = firstFreeCode(m_md.database(), m_file.codes, code);
    }
    const QString old = this->code();
    // Leaving the code unchanged skips the row move, which is what save() relies on when it
    // re-checks an untaken code.
    if (code == old)
        return;
    party().setValue(QString::fromLatin1(m_file.codeField), code);
    // Opening invoices typed before the code changed follow it, with their open items.
    Dataset &r = rows();
    const QString codeField = QString::fromLatin1(m_file.codeField);
    r.setRange({old}, {old});
    // Each posted row takes the new code and so leaves the old-code range, which makes first()
    // land on the next remaining row; the loop ends when no row under the old code is left.
    while (r.first()) {
        r.edit();
        r.setValue(codeField, code);
        r.post();
    }
    r.cancelRange();
}

bool PartyEntry::nameIsTaken()
{
    if (!isAdding())
        return false;
    const QString name = party().string(u"EName");
    if (name.isEmpty())
        return false;
    // A separate search dataset is used, so the party record being inserted is not moved.
    Dataset &search = m_file.kind == PartyKind::Customer ? m_md.ClientSearch() : m_md.VendorSearch();
    const QString other = search.lookup({QStringLiteral("EName")}, {name}, QString::fromLatin1(m_file.codeField)).toString();
    if (other.isEmpty())
        return false;
    // Only the user's Yes/No is returned; the name is kept either way.
    return m_md.prompter().confirm(Message::byKey(u"OldName").with(other));
}

PartyOutcome PartyEntry::copyFrom(const QString &code)
{
    if (!isAdding())
        return PartyOutcome::Refused;
    Dataset &search = m_file.kind == PartyKind::Customer ? m_md.ClientSearch() : m_md.VendorSearch();
    if (code.isEmpty() || !search.findKey({code}))
        return refuse(QStringLiteral("NoRecord"));
    for (const QString &field : m_file.copiedFields)
        party().setValue(field, search.value(field));
    return PartyOutcome::Done;
}

PartyOutcome PartyEntry::edit(const QString &code)
{
    if (m_active || !passes(Right::Edit))
        return PartyOutcome::Refused;
    if (!find(code))
        return refuse(QStringLiteral("NoRecord"));
    // The question comes before beginChanges, so a No leaves nothing active or cached.
    if (!m_md.prompter().confirm(Message::byKey(u"EditRecord").with(code)))
        return PartyOutcome::Declined;
    beginChanges();
    party().edit();
    return PartyOutcome::Done;
}

Dataset &PartyEntry::openOpenings()
{
    if (!isEditing())
        throw std::logic_error("opening invoices are entered while a customer or vendor is added or edited");
    Dataset &r = rows();
    // The range stays in force until closeOpenings() or invoiceTakenElsewhere() cancels it.
    r.setRange({code()}, {code()});
    r.first();
    return r;
}

void PartyEntry::closeOpenings()
{
    Dataset &r = rows();
    // A row still being typed is posted first so its amounts are part of the sum.
    if (r.isBeingEntered())
        postOpening();
    takeOpeningBalance();
    r.cancelRange();
}

// OpeningBal := the sum of the party's opening rows' local balances; the opening balance rule
// moves CurrentBal by the change.
void PartyEntry::takeOpeningBalance()
{
    Dataset &r = rows();
    Money sum;
    // Controls are disabled while the loop moves the cursor row by row, then enabled again.
    // Example: rows of 100 - 30 and 50 - 0 give an OpeningBal of 120.
    r.disableControls();
    for (bool more = r.first(); more; more = r.next())
        sum += r.money(u"ItemTotal") - r.money(u"Paid");
    r.enableControls();
    party().setMoney(u"OpeningBal", sum);
}

bool PartyEntry::findOpening(const QString &invoiceNo)
{
    return !invoiceNo.isEmpty() && rows().locate({QStringLiteral("InvoiceNo")}, {invoiceNo});
}

void PartyEntry::fill(const OpeningInvoice &row)
{
    Dataset &r = rows();
    // The currency first: choosing one sets its rate.
    if (row.currency)
        r.setValue(u"CurCode", *row.currency);
    if (row.rate)
        r.setValue(u"CurRate", *row.rate);
    if (row.amount)
        r.setMoney(u"ForeignItemTotal", *row.amount);
    if (row.paid)
        r.setMoney(u"ForPaid", *row.paid);
    if (row.date)
        r.setValue(u"InvoiceDate", row.date->isValid() ? QVariant(*row.date) : QVariant());
    if (row.due)
        r.setValue(u"DueDate", row.due->isValid() ? QVariant(*row.due) : QVariant());
    if (row.invoiceNo)
        r.setValue(u"InvoiceNo", row.invoiceNo->trimmed());
}

// A row the rules refuse is not posted and changes nothing; a row they drop is gone.
PartyOutcome PartyEntry::postOpening()
{
    Dataset &r = rows();
    try {
        r.post();
        return PartyOutcome::Done;
    } catch (const AbortOperation &) {
        // The abort came from a rule that dropped the row, not one that refused it, so there is
        // nothing left to cancel.
        if (!r.isBeingEntered())
            return PartyOutcome::Done;
        r.cancel();
        return PartyOutcome::Refused;
    } catch (...) {
        // Any other failure also takes the row out of edit before the exception propagates.
        r.cancel();
        throw;
    }
}

PartyOutcome PartyEntry::addOpening(const OpeningInvoice &row)
{
    Dataset &r = openOpenings();
    r.append();
    fill(row);
    const PartyOutcome outcome = postOpening();
    // Closing runs whatever the outcome, so a refused row still leaves the range cleared and the
    // balance recomputed.
    closeOpenings();
    return outcome;
}

PartyOutcome PartyEntry::changeOpening(const QString &invoiceNo, const OpeningInvoice &changes)
{
    Dataset &r = openOpenings();
    PartyOutcome outcome = PartyOutcome::Refused;
    if (!findOpening(invoiceNo)) {
        // The refusal's result is ignored; outcome is still Refused.
        refuse(QStringLiteral("NoRecord"));
    } else {
        r.edit();
        fill(changes);
        outcome = postOpening();
    }
    closeOpenings();
    return outcome;
}

PartyOutcome PartyEntry::deleteOpening(const QString &invoiceNo)
{
    Dataset &r = openOpenings();
    PartyOutcome outcome = PartyOutcome::Refused;
    if (!findOpening(invoiceNo)) {
        refuse(QStringLiteral("NoRecord"));
    } else {
        try {
            r.remove();
            outcome = PartyOutcome::Done;
        } catch (const AbortOperation &) {
            // the rules told why ("InvoiceHasPayments")
        }
    }
    closeOpenings();
    return outcome;
}

PartyOutcome PartyEntry::save()
{
    if (!m_active)
        return PartyOutcome::Refused;
    Dataset &p = party();
    // The code and name checks apply only to a record being entered; an edited record goes
    // straight to the transaction.
    if (p.isBeingEntered()) {
        if (code().trimmed().isEmpty())
            return refuse(QStringLiteral("InputCode"));
        if (p.string(u"EName").trimmed().isEmpty())
            return refuse(QStringLiteral("InputName"));
        // The closing date is one of the window's three: invoice date, the 15th, the month's end.
        if (const QString payType = p.string(u"PayType"); !payType.isEmpty() && !QStringList{"1", "2", "3"}.contains(payType)) {
            m_md.prompter().show(Message::byKey(u"NotInList", Message::Kind::Warning).with(QStringLiteral("PayType")).with(QStringLiteral("1, 2, 3")));
            return PartyOutcome::Refused;
        }
        // Another workstation may have stored the code since it was typed.
        setCode(code());
    }
    // The record, then its opening rows, then their open items: one transaction. A failure
    // leaves all three caches pending.
    Transaction tx(m_md.database());
    // This returns before anything is posted or applied, so all three caches stay pending.
    if (const QString taken = invoiceTakenElsewhere(); !taken.isEmpty())
        return refuse(QStringLiteral("UsedBy"), taken);
    p.post();
    // The caches are applied in order: party, then opening rows, then open items.
    CachedApply::apply(m_md.database(), {&p, &rows(), &openItems()});
    tx.commit();
    // State is cleared only after the commit; if the apply or the commit throws, m_active stays
    // true and the user can save again or cancel.
    endChanges();
    return PartyOutcome::Done;
}

// An open item is stored under its invoice number alone, and a stored one would take in the
// party's new one; so an opening invoice number another party's open item has by now (another
// workstation saved it since the row was posted) keeps everything from being written.
QString PartyEntry::invoiceTakenElsewhere()
{
    QVariantList params;
    Dataset &r = openOpenings();
    for (bool more = r.first(); more; more = r.next())
        params << r.string(u"InvoiceNo");
    // openOpenings() set the party's range, so it is cleared here before the query runs.
    r.cancelRange();
    if (params.isEmpty())
        return {};
    // With three invoice numbers, marks is "?,?,?", the trailing comma having been chopped.
    const QString marks = QStringLiteral("?,").repeated(params.size()).chopped(1);
    // The party code is bound last, to the "<> ?" placeholder; COALESCE makes a null code compare
    // as an empty string.
    params << code();
    Database &db = m_md.database();
    const TableDef &items = db.table(QString::fromLatin1(m_file.openItemTable));
    SqlResult q = db.exec(QStringLiteral("SELECT %2 FROM %1 WHERE %2 IN (%4) AND COALESCE(%3, '') <> ? LIMIT 1")
                              .arg(items.quotedName, Database::quote(QStringLiteral("InvoiceNo")),
                                   Database::quote(QString::fromLatin1(m_file.codeField)), marks),
                          params);
    return q.next() ? q.value(0).toString() : QString();
}

void PartyEntry::cancel()
{
    if (!m_active)
        return;
    Dataset &r = rows();
    // A row still being typed is cancelled before the range is lifted.
    if (r.isBeingEntered())
        r.cancel();
    r.cancelRange();
    party().cancel();
    // Pending cached changes are discarded on all three datasets after their current records are
    // cancelled.
    CachedApply::cancel({&party(), &r, &openItems()});
    endChanges();
}

PartyOutcome PartyEntry::remove(const QString &code)
{
    if (m_active || !passes(Right::Delete))
        return PartyOutcome::Refused;
    if (!find(code))
        return refuse(QStringLiteral("NoRecord"));
    Dataset &p = party();
    p.refresh(); // a balance another workstation posted counts
    // Any non-zero current balance refuses the delete, credits included.
    if (!p.money(u"CurrentBal").isZero())
        return refuse(QStringLiteral("HaveBal"), code);
    if (!m_md.prompter().confirm(Message::byKey(u"DeleteRecord").with(code)))
        return PartyOutcome::Declined;
    p.remove();
    return PartyOutcome::Done;
}
