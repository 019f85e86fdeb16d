#include "receivables/ui/tfmglarapinvoice.h"

#include "books/masterdata.h"
#include "receivables/ui/referencedropdown.h"
#include "store/prompter.h"
#include "store/ui/dbcontrols.h"

TfmGlArApInvoice::TfmGlArApInvoice(ShellServices services, PartyKind kind, const char *form, QWidget *parent)
    : TfmGlArApLine(services, kind, form, parent)
{
    const bool customer = isCustomer();
    m_party = new DbReferenceDropDown(line(), partyField(), this);
    m_party->setNameColumn(-1); // the name is shown beside it
    enterMovesOn(m_party);
    m_number = entered(QStringLiteral("InvoiceNo"));
    connect(m_number, &QLineEdit::editingFinished, this, &TfmGlArApInvoice::numberLeft);
    m_dueDate = new DbDateEdit(line(), QStringLiteral("DueDate"), this);
    enterMovesOn(m_dueDate);
    m_amount = entered(amountField());

    addRow(customer ? u"ArApLine.CustomerCode" : u"ArApLine.VendorCode", m_party,
           shown(customer ? QStringLiteral("ClientName") : QStringLiteral("VendorName")));
    addRow(u"ArApLine.InvoiceNo", m_number);
    addRow(u"ArApLine.InvoiceDate", shown(QStringLiteral("InvoiceDate")));
    addRow(u"ArApLine.DueDate", m_dueDate);
    addRow(u"ArApLine.Amount", m_amount);
    setFirstField(m_party);
}

documentnumbers::Series TfmGlArApInvoice::series() const
{
    return isCustomer() ? documentnumbers::Series::CustomerInvoice : documentnumbers::Series::VendorInvoice;
}

void TfmGlArApInvoice::prepare()
{
    const PartyFile &file = partyFile(m_kind);
    m_party->setEntries(DbReferenceDropDown::tableRows(m_s.db, QString::fromLatin1(file.table),
                                                       {QString::fromLatin1(file.codeField), QStringLiteral("EName")}));
    m_reserved.clear();
    Dataset &l = line();
    m_judged = l.string(u"InvoiceNo");
    if (l.state() != DatasetState::Insert || !m_judged.isEmpty())
        return;
    // The number is reserved at once, so another workstation is offered the next one; given up
    // with the voucher, it is handed back as the numbers the rules reserve are.
    m_reserved = documentnumbers::reserveInvoiceNumber(m_s.db, m_s.session, series());
    m_md.voucherMemory().reservedInvoices.append({series(), m_reserved});
    m_judged = m_reserved;
    const QDate voucherDate = m_md.taGl().date(u"VoucherDate");
    l.setValue(u"InvoiceNo", m_reserved);
    l.setValue(u"InvoiceDate", voucherDate);
    l.setValue(u"DueDate", voucherDate);
}

bool TfmGlArApInvoice::numberConfirmed()
{
    Dataset &l = line();
    QString number = l.string(u"InvoiceNo");
    m_judged = number;
    Dataset &openItems = openItemDataset(m_md, m_kind);
    const auto taken = [&openItems](const QString &n) { return openItems.findKey({n}); };
    if (!documentnumbers::confirmInvoiceNumber(m_s.prompter, series(), number, taken)) {
        activateWindow(); // the question had it
        m_number->setFocus();
        return false;
    }
    if (number != l.string(u"InvoiceNo"))
        l.setValue(u"InvoiceNo", number);
    m_judged = number;
    return true;
}

// Only a new line's number is checked as it is left: a changed line keeps the number it raised.
void TfmGlArApInvoice::numberLeft()
{
    const Dataset &l = line();
    if (l.state() == DatasetState::Insert && !l.string(u"InvoiceNo").isEmpty() && l.string(u"InvoiceNo") != m_judged)
        numberConfirmed();
}

bool TfmGlArApInvoice::lineAccepted()
{
    const Dataset &l = line();
    // A customer's invoice is judged amount first, a vendor's amount last.
    const bool noAmount = l.money(amountField()) <= Money();
    if (isCustomer() && noAmount)
        return refuse(u"NoInvoiceAmt", m_amount);
    if (l.string(partyField()).isEmpty())
        return refuse(isCustomer() ? u"InputClient" : u"InputVendor", m_party);
    if (l.string(u"InvoiceNo").isEmpty())
        return refuse(u"InputInv", m_number);
    if (noAmount)
        return refuse(u"NoInvoiceAmt", m_amount);
    return l.state() != DatasetState::Insert || numberConfirmed();
}

bool TfmGlArApInvoice::cancelConfirmed()
{
    if (!m_s.prompter.confirm(Message::byKey(u"AbortRecord")))
        return false;
    // The number goes back to the counter only while nobody has taken one since; the line then
    // no longer holds it.
    if (!m_reserved.isEmpty() && documentnumbers::handBack(m_s.db, m_s.session, series(), m_reserved)) {
        QList<VoucherMemory::ReservedNumber> &reserved = m_md.voucherMemory().reservedInvoices;
        reserved.removeIf([this](const VoucherMemory::ReservedNumber &r) {
            return r.number == m_reserved && r.series == series();
        });
        if (line().isBeingEntered() && line().string(u"InvoiceNo") == m_reserved)
            line().clear(u"InvoiceNo");
    }
    m_reserved.clear();
    return true;
}
