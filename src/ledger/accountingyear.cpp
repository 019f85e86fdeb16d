// The accounting year written: the company record's dates and a fresh period table.
#include "ledger/accountingyear.h"

#include "base/dates.h"
#include "shell/rights.h"
#include "books/companyrecord.h"
#include "store/database.h"
#include "store/dataset.h"
#include "store/fieldvalue.h"
#include "store/refusedvalue.h"
#include "store/rowwriter.h"
#include "store/session.h"
#include "books/voucherkinds.h"

#include <optional>
#include <stdexcept>

namespace accountingyear {

namespace {

// The single company record, when there is one.
std::optional<qint64> companyRow(Database &db, const TableDef &t)
{
    // Ordering by row id and taking one row picks the first stored company record, even when there
    // are several. An empty table gives no row and nullopt.
    SqlResult q = db.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1 LIMIT 1")
                              .arg(Database::quote(QString::fromLatin1(Database::RowId)), Database::quote(t.sqlName)));
    if (q.next())
        return q.value(0).toLongLong();
    return std::nullopt;
}

void storeCompanyYear(Database &db, QDate start, QDate end)
{
    // An empty company table gets a new record with the new-company defaults before its dates are
    // set. Otherwise the dataset's current record is edited.
    Dataset company(db, u"company.db");
    company.open();
    if (company.isEmpty()) {
        company.insert();
        setNewCompanyDefaults(company);
    } else {
        company.edit();
    }
    company.setValue(u"StartDate", start);
    company.setValue(u"EndDate", end);
    company.post();
}

void replacePeriods(Database &db, const QList<periods::Period> &rows)
{
    const TableDef &t = db.table(u"period.db");
    // The table is emptied first, so no old period survives even when the new year has fewer
    // periods.
    db.emptyTable(u"period.db");
    for (const periods::Period &p : rows) {
        // The values are sized to every field of period.db. Fields other than the four set here
        // keep their default value.
        FieldValues values(t.fields.size());
        values[t.fieldIndex(u"Period")] = p.period;
        values[t.fieldIndex(u"StartDate")] = p.startDate;
        values[t.fieldIndex(u"EndDate")] = p.endDate;
        values[t.fieldIndex(u"Active")] = p.active;
        rowwriter::insert(db, t, values);
    }
}

// Stops at the first row found in the header table of a transfer, income or expense voucher.
bool holdsVouchers(Database &db)
{
    for (VoucherKind kind : {VoucherKind::Transfer, VoucherKind::Income, VoucherKind::Expense}) {
        const TableDef &t = db.table(voucherLayout(kind).headerTable);
        if (db.exec(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(Database::quote(t.sqlName))).next())
            return true;
    }
    return false;
}

} // namespace

Year proposal(Database &db, const Session &session)
{
    const TableDef &t = db.table(u"company.db");
    Year year;
    // A missing company record or an unset start date falls back to the 1st of January of the
    // session's today.
    if (const std::optional<qint64> rid = companyRow(db, t))
        year.startDate = rowwriter::read(db, t, *rid)->at(t.fieldIndex(u"StartDate")).toDate();
    if (!year.startDate.isValid())
        year.startDate = QDate(session.today.year(), 1, 1);
    // The end shown is the one "&OK" stores for the count shown.
    year.endDate = yearEndDate(year.startDate, year.periodCount);
    return year;
}

// For example, a typed 0 or -3 both give 12.
int normalisedPeriodCount(int typed)
{
    return typed > 0 ? typed : DefaultPeriodCount;
}

QDate yearEndDate(QDate start, int periodCount)
{
    // For example, a start on the 1st with 12 months advances to the 1st of the same month a year
    // on, and one day less gives the last day of the month before.
    return addMonthsClamped(start, normalisedPeriodCount(periodCount)).addDays(-1);
}

QList<periods::Period> layOut(QDate start, int periodCount)
{
    QList<periods::Period> rows;
    QDate d = start;
    for (const QString &code : periods::periodCodes(normalisedPeriodCount(periodCount))) {
        // For example, a start on the 31st gives a next start on the 28th of February. From then
        // on every period starts on the 28th.
        const QDate next = addMonthsClamped(d, 1);
        rows.append({code, d, next.addDays(-1), true});
        d = next;
    }
    return rows;
}

bool mayReplaceYear(Database &db, const Session &session, Prompter &prompter)
{
    // The right check, which may show "NoRight", runs only once a voucher exists.
    return !holdsVouchers(db) || rightsGate(db, session, prompter, YearEndFunction, Right::Read);
}

int setUp(Database &db, QDate start, int periodCount)
{
    const int count = normalisedPeriodCount(periodCount);
    // All checks come before the transaction, so a refused year writes nothing.
    if (!start.isValid())
        throw std::invalid_argument("The accounting year needs a start date.");
    if (count > MaxPeriodCount)
        throw std::invalid_argument("An accounting year has at most 99 periods.");
    // Dates are stored as ISO text, which has four digits for the year.
    if (yearEndDate(start, count) > QDate(9999, 12, 31))
        throw RefusedValue(Message::byKey(u"YearPastLastDate", Message::Kind::Warning));
    // The company dates and the periods are committed together, and only after both have been
    // written.
    Transaction tx(db);
    storeCompanyYear(db, start, yearEndDate(start, count));
    replacePeriods(db, layOut(start, count));
    tx.commit();
    return count;
}

} // namespace accountingyear
