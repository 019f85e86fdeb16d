// Document numbers: the shared counter record systemno.DB holding the next number of every
// series, and the protocol the entry forms follow. A number is reserved when a document is
// started (the counter moves past it), checked again when the document is stored (another
// workstation may have stored it meanwhile) and handed back when the document is abandoned,
// but only while it is still the latest reservation. Every counter change is its own short
// committed transaction, so other workstations see it at once.
#pragma once

#include <QList>
#include <QString>
#include <functional>

class Database;
class Prompter;
struct Session;

namespace documentnumbers {

// The series this program numbers.
enum class Series {
    TransferVoucher,
    IncomeVoucher,
    ExpenseVoucher,
    CustomerInvoice,
    VendorInvoice,
    ReceiptVoucher, // customers' receipts
    PaymentVoucher, // payments to vendors
};

struct SeriesRule {
    QString counter;  // field of systemno.DB
    QString table;    // where a used number is stored
    QString field;
    QString fallback; // taken when the counter is empty
    int maxLength;    // passed to the code increment
};
[[nodiscard]] const SeriesRule &rule(Series series);

struct FirstValue {
    QString counter;
    QString value;
};
// Every counter of a new counter record with its first value.
[[nodiscard]] const QList<FirstValue> &firstValues();

// Creates the counter record with the first values when the table is empty; false when it
// already had one.
bool createCounterRecord(Database &db, const Session &session);

// The stored value of a counter (re-read, not cached); empty when there is no record. Throws
// std::invalid_argument for a name that is not a counter.
[[nodiscard]] QString counter(Database &db, const QString &counterField);
// Writes a counter, stamping the record; creates the record with the first values when missing.
void setCounter(Database &db, const Session &session, const QString &counterField, const QString &value);

// The first number at or after the candidate, in increment order, not stored in the series'
// table (nor, for the ledger vouchers, in the journal they share).
[[nodiscard]] QString firstFreeNumber(Database &db, Series series, const QString &candidate);

// "&Add" of a voucher: the counter (or the fallback), moved past numbers already stored; the
// counter is advanced past the number returned.
QString reserveVoucherNumber(Database &db, const Session &session, Series series);

// "&Save" of a new voucher: when the number in the voucher is already stored, asks whether to
// store under the first free number instead. Yes replaces `number` and answers true; No leaves
// it and answers false (nothing may be stored). The counter does not move.
bool confirmVoucherNumber(Database &db, Prompter &prompter, Series series, QString &number);

// The invoice dialog opening for a new receivable debit or payable credit line: takes the
// counter ("I000001" when empty) and advances the counter past it at once.
QString reserveInvoiceNumber(Database &db, const Session &session, Series series);

// Whether an invoice number is among the open items, as the voucher being entered sees them
// (its own earlier lines included).
using TakenTest = std::function<bool(const QString &number)>;

// An invoice line confirmed: when its number is taken, asks whether to take the first free one,
// with the question composed of the texts of "InvoiceNo", "ReplaceWith" and "Continue". Yes
// replaces `number` and answers true; No answers false.
bool confirmInvoiceNumber(Prompter &prompter, Series series, QString &number, const TakenTest &isTaken);

// A started document abandoned: the counter goes back to its number only when nobody has
// taken a number since (the counter still holds the number's successor). True when handed back.
bool handBack(Database &db, const Session &session, Series series, const QString &number);

} // namespace documentnumbers
