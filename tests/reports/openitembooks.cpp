// Open items, journal rows and payment lines written with plain SQL.
#include "openitembooks.h"

#include "base/dates.h"

namespace {

// Decimal text goes through money() to the integer units the tables store.
qlonglong units(const char *amount)
{
    return qlonglong(money(amount).units());
}

} // namespace

// m_payables picks the vendor or client table and its code column. Only fixed names are put into
// the SQL text, and the values are bound. Every party is written as active.
void OpenItemBooks::party(const char *code, const char *name, const char *opening, const char *current)
{
    m_books.db().exec(QStringLiteral(R"(INSERT INTO "%1" ("%2", "EName", "OpeningBal", "CurrentBal", "Active"))"
                                     R"( VALUES (?, ?, ?, ?, 1))")
                          .arg(m_payables ? "vendor" : "client", m_payables ? "VendorCode" : "ClientCode"),
                      {code, name, units(opening), units(current)});
}

// CurRate is always 1. A null foreign amount copies the local one, and an invalid due date is
// stored as NULL.
void OpenItemBooks::item(const OpenItem &i)
{
    m_books.db().exec(
        QStringLiteral(R"(INSERT INTO "%1" ("InvoiceNo", "%2", "InvoiceDate", "DueDate", "ItemTotal", "Paid",)"
                       R"( "ForeignItemTotal", "ForPaid", "DiscountAmount", "DiscountAmount2", "CurRate", "Type"))"
                       R"( VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?))")
            .arg(m_payables ? "ApUnpay" : "Arunpay", m_payables ? "VendorCode" : "ClientCode"),
        {i.invoice, i.party, dateToIso(i.invoiceDate), i.due.isValid() ? QVariant(dateToIso(i.due)) : QVariant(),
         units(i.total), units(i.paid), units(i.foreignTotal ? i.foreignTotal : i.total),
         units(i.foreignPaid ? i.foreignPaid : i.paid), units(i.discount), units(i.discount2), i.type});
}

// The same row shape goes into the payable or the receivable journal, with the totals converted to
// units.
void OpenItemBooks::journal(const JournalRow &r)
{
    m_books.db().exec(QStringLiteral(R"(INSERT INTO "%1" ("JnlNo", "%2", "JnlDate", "BillNo", "VoucherType", "TotalDr",)"
                                     R"( "TotalCr", "ChequeNo", "Memo") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?))")
                          .arg(m_payables ? "ApJnl" : "ARJNL", m_payables ? "VendorCode" : "ClientCode"),
                      {r.jnlNo, r.party, dateToIso(r.date), r.billNo, r.type, units(r.dr), units(r.cr), r.cheque, r.memo});
}

// A payment line records the invoice's total and what was paid before this payment, next to the
// amount this line pays.
void OpenItemBooks::paid(const char *jnlNo, int itemNo, const char *invoice, const char *invoiceTotal,
                         const char *paidBefore, const char *pay)
{
    m_books.db().exec(QStringLiteral(R"(INSERT INTO "%1" ("JnlNo", "ItemNo", "InvoiceNo", "ItemTotal", "Paid", "Pay"))"
                                     R"( VALUES (?, ?, ?, ?, ?, ?))")
                          .arg(m_payables ? "ApPaid" : "ARPAID"),
                      {jnlNo, itemNo, invoice, units(invoiceTotal), units(paidBefore), units(pay)});
}
