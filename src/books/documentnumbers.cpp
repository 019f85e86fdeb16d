// The counter record and the numbering protocol. Reading a counter and moving it happen in one
// write transaction, so two workstations starting documents at the same moment never get the
// same number, and a hand-back never undoes another workstation's reservation.
#include "books/documentnumbers.h"

#include "base/codeincrement.h"
#include "books/recordstamp.h"
#include "store/database.h"
#include "store/fieldvalue.h"
#include "store/prompter.h"
#include "store/rowwriter.h"
#include "store/session.h"

#include <QDateTime>
#include <functional>
#include <stdexcept>

namespace documentnumbers {

namespace {

// Every counter lives in this one table; the reads and writes below use its record with the lowest
// row id.
const TableDef &counterTable(Database &db)
{
    return db.table(u"systemno.DB");
}

// The catalogue's spelling of a counter name; anything else never reaches the SQL text.
QString counterName(const QString &field)
{
    // Matching ignores case, so "glvoucherno" yields "GLVoucherNo", and only names in
    // firstValues() are accepted.
    for (const FirstValue &f : firstValues())
        if (f.counter.compare(field, Qt::CaseInsensitive) == 0)
            return f.counter;
    // The name is resolved before any statement is built or run, so this throw leaves the counter
    // record untouched.
    throw std::invalid_argument("Not a document number counter: " + field.toStdString());
}

QVariant stampTime(const TableDef &t, const Session &session)
{
    // The stamp moment is converted to the stored form of the ModifiedDate field so that it can be
    // bound as an SQL parameter.
    return fieldvalue::toStored(t.field(u"ModifiedDate"), stampMoment(session));
}

void insertCounterRecord(Database &db, const Session &session)
{
    const TableDef &t = counterTable(db);
    FieldValues values(t.fields.size());
    // Each catalogued counter goes to its own column by name, so a new record holds every series'
    // first value; ModifiedBy and ModifiedDate stamp who made it and when.
    for (const FirstValue &f : firstValues())
        values[t.fieldIndex(f.counter)] = f.value;
    values[t.fieldIndex(u"ModifiedBy")] = session.currentUserId;
    values[t.fieldIndex(u"ModifiedDate")] = stampMoment(session);
    rowwriter::insert(db, t, values);
}

bool hasCounterRecord(Database &db)
{
    const TableDef &t = counterTable(db);
    SqlResult q = db.execKept(
        db.madeSql(t, "counter records", 0, [&t] { return QStringLiteral("SELECT COUNT(*) FROM ") + t.quotedName; }));
    // An empty table and a query that returns no row both answer false.
    return q.next() && q.value(0).toInt() > 0;
}

// Sets the counter of the (first) record with its stamp, adding the record when there is none;
// the caller holds the transaction.
void writeCounter(Database &db, const Session &session, const QString &counterField, const QString &value)
{
    const TableDef &t = counterTable(db);
    // The field index is part of the key of the kept statement, so each counter has its own UPDATE
    // text.
    const int field = t.fieldIndex(t.field(counterName(counterField)).name);
    const QString &sql = db.madeSql(t, "counter written", field, [&] {
        // Only the record with the lowest row id is updated, the same one counter() reads through
        // ORDER BY row id LIMIT 1, so a table with extra records still acts as a single counter.
        return QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ? WHERE %5 = (SELECT MIN(%5) FROM %1)")
            .arg(t.quotedName, t.fields[field].quoted, t.field(u"ModifiedBy").quoted, t.field(u"ModifiedDate").quoted,
                 Database::quote(QString::fromLatin1(Database::RowId)));
    });
    const QVariantList params{value, session.currentUserId, stampTime(t, session)};
    // Zero affected rows means there is no record yet. The record is inserted with all first
    // values and the same UPDATE runs again, so the requested value and the stamp replace the
    // first value.
    if (db.exec(sql, params).numRowsAffected() == 0) { // no counter record yet
        insertCounterRecord(db, session);
        db.exec(sql, params);
    }
}

// Asked when the number is reserved and again at the save, and kept until the table changes.
bool isStored(Database &db, QStringView table, QStringView field, const QString &number)
{
    const TableDef &t = db.table(table);
    const FieldDef &f = t.field(field);
    const auto sql = [&] { return QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(t.quotedName, f.quoted); };
    // The read is kept per table and field, with the field index in its key, and bound to the
    // number; one matching row is enough for true.
    return db.keptRead<bool>(t, "number stored", t.fieldIndex(f.name), sql, [](SqlResult &q) { return q.next(); },
                             {number});
}

// A number is taken when its series stores it. The three ledger voucher kinds also share the
// journal, keyed by the number: a number another kind stored there is taken too, or the second
// voucher's journal rows would overwrite the first one's.
bool isTaken(Database &db, Series series, const QString &number)
{
    const SeriesRule &r = rule(series);
    if (isStored(db, r.table, r.field, number))
        return true;
    const bool ledgerVoucher = series == Series::TransferVoucher || series == Series::IncomeVoucher ||
                               series == Series::ExpenseVoucher;
    // For example, a transfer voucher numbered GV000010 is taken when an income voucher has
    // already written journal rows under JnlNo GV000010.
    return ledgerVoucher && isStored(db, u"Jnl.db", u"JnlNo", number);
}

using Question = std::function<QString(const QString &typed, const QString &replacement)>;

QString firstFree(Series series, const QString &candidate, const TakenTest &isTaken)
{
    QString number = candidate;
    // The loop ends only when the test answers false. Each candidate is the increment of the one
    // before, within the series' maxLength, and a candidate that is free at once is returned
    // unchanged.
    while (isTaken(number))
        number = incrementCode(number, rule(series).maxLength);
    return number;
}

// The check at save: a number stored meanwhile is replaced by the first free one, if the user
// agrees.
bool replaceIfUsed(Prompter &prompter, Series series, QString &number, const TakenTest &isTaken,
                   const Question &question)
{
    const QString free = firstFree(series, number, isTaken);
    // An unchanged number was free, so nothing is asked and the caller stores the number as typed.
    if (free == number)
        return true;
    // The question comes from the caller's composer, with the typed and the replacement number, so
    // vouchers and invoices word it differently.
    if (!prompter.confirm(Message::plain(question(number, free), Message::Kind::Warning)))
        return false;
    number = free;
    return true;
}

// Takes the counter (the fallback when empty), optionally moved past stored numbers, and
// advances the counter past it, all under the write lock.
QString reserve(Database &db, const Session &session, Series series, bool skipStored)
{
    const SeriesRule &r = rule(series);
    // Reading and advancing the counter happen inside one transaction, which is committed only
    // after the write.
    Transaction tx(db);
    QString number = counter(db, r.counter);
    if (number.isEmpty())
        number = r.fallback;
    if (skipStored)
        number = firstFreeNumber(db, series, number);
    // The counter moves to the successor of the number handed out, and that successor is the value
    // handBack compares against.
    writeCounter(db, session, r.counter, incrementCode(number, r.maxLength));
    tx.commit();
    return number;
}

} // namespace

const SeriesRule &rule(Series series)
{
    // Indexed by the Series value, so the rows must keep the order of the enum, from
    // TransferVoucher first to PaymentVoucher last.
    static const SeriesRule rules[] = {
        {QStringLiteral("GLVoucherNo"), QStringLiteral("gl.db"), QStringLiteral("VoucherNo"),
         QStringLiteral("GV000001"), 15},
        {QStringLiteral("IncomeVoucherNo"), QStringLiteral("IV.db"), QStringLiteral("IVNo"),
         QStringLiteral("IV000001"), 20},
        {QStringLiteral("ExpenseVoucherNo"), QStringLiteral("EV.db"), QStringLiteral("EVNo"),
         QStringLiteral("EV000001"), 20},
        {QStringLiteral("InvoiceNo"), QStringLiteral("Arunpay.DB"), QStringLiteral("InvoiceNo"),
         QStringLiteral("I000001"), 15},
        // Vendor invoices fall back to the customer series' text, as they always have.
        {QStringLiteral("PurchaseNo"), QStringLiteral("ApUnpay.db"), QStringLiteral("InvoiceNo"),
         QStringLiteral("I000001"), 15},
        {QStringLiteral("ARVoucherNo"), QStringLiteral("ARJNL.DB"), QStringLiteral("JnlNo"),
         QStringLiteral("AR00001"), 20},
        {QStringLiteral("APVoucherNo"), QStringLiteral("ApJnl.db"), QStringLiteral("JnlNo"),
         QStringLiteral("AP00001"), 20},
    };
    // The cast is a plain index, so each enumerator needs its own row here, in the same order.
    return rules[static_cast<int>(series)];
}

const QList<FirstValue> &firstValues()
{
    // Built once on first use. This list decides which names counterName() accepts and which
    // columns a new counter record fills.
    static const QList<FirstValue> values = {
        {QStringLiteral("WhouseCode"), QStringLiteral("WH0001")},
        {QStringLiteral("InvoiceNo"), QStringLiteral("I000001")},
        {QStringLiteral("DNNo"), QStringLiteral("DN00001")},
        {QStringLiteral("OrderNo"), QStringLiteral("SO00001")},
        {QStringLiteral("QuotationNo"), QStringLiteral("Q000001")},
        {QStringLiteral("InvoiceReturnNo"), QStringLiteral("SR00001")},
        {QStringLiteral("RetailNo"), QStringLiteral("CM00001")},
        {QStringLiteral("PurchaseNo"), QStringLiteral("V000001")},
        {QStringLiteral("PurchaseReturnNo"), QStringLiteral("VR00001")},
        {QStringLiteral("PurchaseOrderNo"), QStringLiteral("PO00001")},
        {QStringLiteral("DebitNoteNo"), QStringLiteral("DB00001")},
        {QStringLiteral("CreditNoteNo"), QStringLiteral("CR00001")},
        {QStringLiteral("GLVoucherNo"), QStringLiteral("GV00001")},
        {QStringLiteral("ARVoucherNo"), QStringLiteral("AR00001")},
        {QStringLiteral("APVoucherNo"), QStringLiteral("AP00001")},
        {QStringLiteral("StockTransferNo"), QStringLiteral("ST00001")},
        {QStringLiteral("StockMovementNo"), QStringLiteral("SM00001")},
        {QStringLiteral("CashVoucherNo"), QStringLiteral("CV00001")},
        {QStringLiteral("BankVoucherNo"), QStringLiteral("BV00001")},
        {QStringLiteral("AssetsVoucherNo"), QStringLiteral("AS00001")},
        {QStringLiteral("BOMNo"), QStringLiteral("BM00001")},
        {QStringLiteral("GoodsReceiptNo"), QStringLiteral("GR00001")},
        {QStringLiteral("ConsginInvoiceNo"), QStringLiteral("CN00001")},
        {QStringLiteral("PackingListNo"), QStringLiteral("PL00001")},
        {QStringLiteral("PayrollVoucherNo"), QStringLiteral("PR00001")},
        {QStringLiteral("ProductionOrderNo"), QStringLiteral("PRD0001")},
        {QStringLiteral("ShippingInvoiceNo"), QStringLiteral("SI00001")},
        {QStringLiteral("PerformaInvoiceNo"), QStringLiteral("PI00001")},
        {QStringLiteral("IncomeVoucherNo"), QStringLiteral("IV00001")},
        {QStringLiteral("ExpenseVoucherNo"), QStringLiteral("EV00001")},
    };
    return values;
}

bool createCounterRecord(Database &db, const Session &session)
{
    // The emptiness check and the insert share one transaction; when a record exists, the function
    // returns before the commit and writes nothing.
    Transaction tx(db);
    if (hasCounterRecord(db))
        return false;
    insertCounterRecord(db, session);
    tx.commit();
    return true;
}

QString counter(Database &db, const QString &counterField)
{
    const TableDef &t = counterTable(db);
    const int field = t.fieldIndex(t.field(counterName(counterField)).name);
    SqlResult q = db.execKept(db.madeSql(t, "counter read", field, [&] {
        // Reads the record with the lowest row id, the one writeCounter updates.
        return QStringLiteral("SELECT %1 FROM %2 ORDER BY %3 LIMIT 1")
            .arg(t.fields[field].quoted, t.quotedName, Database::quote(QString::fromLatin1(Database::RowId)));
    }));
    // No record gives an empty string, which looks the same as an empty stored value.
    return q.next() ? q.value(0).toString() : QString();
}

void setCounter(Database &db, const Session &session, const QString &counterField, const QString &value)
{
    // A standalone write gets its own committed transaction; reserve and handBack call
    // writeCounter inside their own transactions instead.
    Transaction tx(db);
    writeCounter(db, session, counterField, value);
    tx.commit();
}

QString firstFreeNumber(Database &db, Series series, const QString &candidate)
{
    // The lambda binds the database and the series, so firstFree serves the stored-number check
    // here and the test that invoice callers supply.
    return firstFree(series, candidate, [&db, series](const QString &n) { return isTaken(db, series, n); });
}

QString reserveVoucherNumber(Database &db, const Session &session, Series series)
{
    // true: the reserved voucher number already skips numbers stored in the series table or, for
    // ledger vouchers, in the shared journal.
    return reserve(db, session, series, true);
}

bool confirmVoucherNumber(Database &db, Prompter &prompter, Series series, QString &number)
{
    // Vouchers are checked against stored rows only, so no caller-supplied test is needed, unlike
    // for invoices.
    const auto stored = [&db, series](const QString &n) { return isTaken(db, series, n); };
    return replaceIfUsed(prompter, series, number, stored, [](const QString &typed, const QString &replacement) {
        // The warning text is fixed here rather than looked up by key; the counter stays as it is
        // whatever the answer.
        return QStringLiteral("Number ") + typed + QStringLiteral(" was used by other, system will use ") +
               replacement + QStringLiteral(" to replace ") + typed +
               QStringLiteral(", do you want to save record?");
    });
}

QString reserveInvoiceNumber(Database &db, const Session &session, Series series)
{
    // false: the counter value is taken even when it is stored already; the invoice line's
    // confirmInvoiceNumber catches a clash later.
    return reserve(db, session, series, false);
}

bool confirmInvoiceNumber(Prompter &prompter, Series series, QString &number, const TakenTest &isTaken)
{
    // The prompter supplies the three texts, which are joined around the typed number and the
    // replacement.
    return replaceIfUsed(prompter, series, number, isTaken, [&prompter](const QString &typed, const QString &replacement) {
        return prompter.text(QStringLiteral("InvoiceNo")) + typed + prompter.text(QStringLiteral("ReplaceWith")) +
               replacement + prompter.text(QStringLiteral("Continue"));
    });
}

bool handBack(Database &db, const Session &session, Series series, const QString &number)
{
    const SeriesRule &r = rule(series);
    // An empty number was never reserved, so nothing is handed back and no transaction is opened.
    if (number.isEmpty())
        return false;
    Transaction tx(db);
    // The counter still holding incrementCode(number) means nobody has reserved a number since, so
    // moving it back cannot give away a number someone else holds.
    if (counter(db, r.counter) != incrementCode(number, r.maxLength))
        return false;
    // The number itself is written back, so the next reservation hands it out again.
    writeCounter(db, session, r.counter, number);
    tx.commit();
    return true;
}

} // namespace documentnumbers
