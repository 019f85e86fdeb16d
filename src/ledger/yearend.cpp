// Closing the accounting year (see yearend.h). The steps write whole tables with one statement
// each, inside one transaction.
#include "ledger/yearend.h"

#include "books/recordstamp.h"
#include "ledger/accountingyear.h"
#include "ledger/controlaccounts.h"
#include "ledger/periods.h"
#include "maintenance/safetycopy.h"
#include "store/database.h"
#include "store/prompter.h"
#include "store/session.h"

namespace yearend {

namespace {

QString controlAccount(Database &db, QLatin1String field)
{
    for (const controlaccounts::Assignment &a : controlaccounts::read(db))
        if (a.field == field)
            return a.code;
    return {};
}

// The last row of the period table; the last of the period count while it is empty.
QString lastPeriod(Database &db)
{
    const QList<periods::Period> year = periods::list(db);
    return year.isEmpty() ? periods::periodCodes(periods::periodCount(db)).last() : year.last().period;
}

Money yearToDate(Database &db, const QString &account, const QString &period)
{
    SqlResult r = db.exec(QStringLiteral("SELECT YTDBal FROM ACBal WHERE AccountCode = ? AND Period = ?"), {account, period});
    return r.next() ? Money::fromUnits(r.value(0).toLongLong()) : Money();
}

Money typeTotal(Database &db, const QString &period, const char *fromType, const char *toType)
{
    SqlResult r = db.exec(QStringLiteral("SELECT SUM(B.YTDBal) FROM ACBal B JOIN acchart C ON C.AccountCode = B.AccountCode "
                                         "WHERE B.Period = ? AND C.Type >= ? AND C.Type <= ?"),
                          {period, QString::fromLatin1(fromType), QString::fromLatin1(toType)});
    return r.next() ? Money::fromUnits(r.value(0).toLongLong()) : Money();
}

// The stamp and the texts of one run, and its status line.
struct Run {
    Database &db;
    Prompter &prompter;
    Progress &progress;
    QString user;
    QString now;

    void status(const QString &key, int percent, const QString &what = {}) const
    {
        const QString text = prompter.text(key);
        progress.status(what.isNull() ? text : text.arg(what), percent);
    }
    // Shows each code a RETURNING statement names, the bar counting them.
    void statusPerRow(SqlResult &&rows, const QString &key) const
    {
        QStringList codes;
        while (rows.next())
            codes << rows.value(0).toString();
        for (int i = 0; i < codes.size(); ++i)
            status(key, int((i + 1) * 100 / codes.size()), codes[i]);
    }
};

// Customers' and vendors' current balances and stock items' quantities become their openings.
void carryOpenings(const Run &run)
{
    run.statusPerRow(run.db.exec(QStringLiteral("UPDATE client SET OpeningBal = CurrentBal, ModifiedBy = ?, ModifiedDate = ? "
                                                "RETURNING ClientCode"),
                                 {run.user, run.now}),
                     QStringLiteral("Client"));
    run.statusPerRow(run.db.exec(QStringLiteral("UPDATE vendor SET OpeningBal = CurrentBal, ModifiedBy = ?, ModifiedDate = ? "
                                                "RETURNING VendorCode"),
                                 {run.user, run.now}),
                     QStringLiteral("Vendor"));
    run.statusPerRow(run.db.exec(QStringLiteral("UPDATE STOCK SET OpeningStock = StockOnHand RETURNING StockCode")),
                     QStringLiteral("Stock"));
}

// The profit goes into retained earnings, whose postings of the year do not carry over; the
// closing stock becomes the opening stock. A control account missing from the chart is passed over.
void closeProfit(const Run &run, const Figures &figures)
{
    Database &db = run.db;
    db.exec(QStringLiteral("UPDATE acchart SET Opening = COALESCE(Opening, 0) - ?, CurrentBal = COALESCE(Opening, 0) - ?, "
                           "ModifiedBy = ?, ModifiedDate = ? WHERE AccountCode = ?"),
            {qlonglong(figures.netProfit().units()), qlonglong(figures.netProfit().units()), run.user, run.now,
             controlAccount(db, QLatin1String("RetainedEarning"))});
    db.exec(QStringLiteral("UPDATE acchart SET Opening = ?, CurrentBal = ?, ModifiedBy = ?, ModifiedDate = ? WHERE AccountCode = ?"),
            {qlonglong(figures.closingStock.units()), qlonglong(figures.closingStock.units()), run.user, run.now,
             controlAccount(db, QLatin1String("Costing1"))});
}

// Every transaction of the year: the ledger's, the receivables' and payables', and the sister
// inventory product's documents.
void deleteTransactions(const Run &run)
{
    const std::pair<int, QStringList> tables[] = {
        {10, {QStringLiteral("INVOICE.DB"), QStringLiteral("INVITEM.DB")}},
        {20, {QStringLiteral("ARPAID.DB"), QStringLiteral("APPAID.DB")}},
        {30, {QStringLiteral("gl.db"), QStringLiteral("glitem.db")}},
        {40, {QStringLiteral("EV.db"), QStringLiteral("EVItem.db"), QStringLiteral("IV.db"), QStringLiteral("IVItem.db")}},
        {45, {QStringLiteral("PURCHASE.DB"), QStringLiteral("PURITEM.DB")}},
        {50, {QStringLiteral("STOCKJNL.DB")}},
        {55, {QStringLiteral("STOCKADJ.DB")}},
        {60, {QStringLiteral("Arjnl.DB"), QStringLiteral("ApJnl.db")}},
        {65, {QStringLiteral("DNItem.db"), QStringLiteral("DN.db")}},
        {70, {QStringLiteral("Jnl.db")}},
        {75, {QStringLiteral("GR.DB"), QStringLiteral("GRITEM.DB")}},
        {80, {QStringLiteral("AROPEN.DB"), QStringLiteral("APOPEN.DB")}},
    };
    for (const auto &[percent, names] : tables) {
        for (const QString &name : names)
            run.db.emptyTable(name);
        run.status(QStringLiteral("DelTransaction"), percent);
    }
}

// Settled invoices (within half a cent) go; the others become the new year's opening invoices.
void refileOpenInvoices(const Run &run, const char *items, const char *openings, const char *party, int percent)
{
    const QString itemTable = QString::fromLatin1(items);
    run.db.exec(QStringLiteral("DELETE FROM %1 WHERE ABS(COALESCE(ItemTotal, 0) - COALESCE(Paid, 0)) < 50").arg(itemTable));
    run.db.exec(QStringLiteral("UPDATE %1 SET Type = 'Opening', ModifiedBy = ?, ModifiedDate = ?").arg(itemTable),
                {run.user, run.now});
    run.db.exec(QStringLiteral("INSERT INTO %1 (InvoiceNo, %2, InvoiceDate, DueDate, ItemTotal, ForeignItemTotal, CurCode, CurRate, "
                               "PaidBy, Paid, ForPaid, Pay, JnlCurCode, JnlCurRate, ModifiedBy, ModifiedDate) "
                               "SELECT InvoiceNo, %2, InvoiceDate, DueDate, ItemTotal, ForeignItemTotal, CurCode, CurRate, "
                               "PaidBy, Paid, ForPaid, Pay, JnlCurCode, JnlCurRate, ?, ? FROM %3")
                    .arg(QString::fromLatin1(openings), QString::fromLatin1(party), itemTable),
                {run.user, run.now});
    run.status(QStringLiteral("DelTransaction"), percent);
}

// Balance-sheet accounts open the new year with their balance, profit and loss accounts at
// zero; each account gets its rows "00" up to the period count, the opening in every one.
void rebuildBalances(const Run &run, int periodCount)
{
    Database &db = run.db;
    db.exec(QStringLiteral("DELETE FROM ACBal"));
    run.statusPerRow(db.exec(QStringLiteral("UPDATE acchart SET Opening = CASE WHEN Type > '49' THEN 0 ELSE COALESCE(CurrentBal, 0) END, "
                                            "CurrentBal = CASE WHEN Type > '49' THEN 0 ELSE COALESCE(CurrentBal, 0) END, "
                                            "ModifiedBy = ?, ModifiedDate = ? RETURNING AccountCode"),
                             {run.user, run.now}),
                     QStringLiteral("AcChart"));
    for (const QString &period : QStringList{QStringLiteral("00")} + periods::periodCodes(periodCount))
        db.exec(QStringLiteral("INSERT INTO ACBal (AccountCode, Period, Budget, LastYear, CurrentBal, YTDBal) "
                               "SELECT AccountCode, ?, 0, 0, CASE WHEN ? = '00' THEN Opening ELSE 0 END, Opening FROM acchart"),
                {period, period});
}

// Set while the program itself edits the company record.
class SystemUpdating {
public:
    explicit SystemUpdating(Session &session) : m_session(session) { m_session.systemUpdating = true; }
    ~SystemUpdating() { m_session.systemUpdating = false; }
    SystemUpdating(const SystemUpdating &) = delete;
    SystemUpdating &operator=(const SystemUpdating &) = delete;

private:
    Session &m_session;
};

} // namespace

Figures profitFigures(Database &db)
{
    const QString period = lastPeriod(db);
    Figures f;
    f.openingStock = yearToDate(db, controlAccount(db, QLatin1String("Costing1")), period);
    f.closingStock = yearToDate(db, controlAccount(db, QLatin1String("StockClosing1")), period);
    f.income = -typeTotal(db, period, "50", "59");
    f.costOfSales = typeTotal(db, period, "60", "69");
    f.otherExpenses = typeTotal(db, period, "70", "99");
    return f;
}

QDate proposedEndDate(Database &db)
{
    SqlResult r = db.exec(QStringLiteral("SELECT EndDate FROM company ORDER BY CoCode LIMIT 1"));
    return r.next() ? QDate::fromString(r.value(0).toString(), Qt::ISODate) : QDate();
}

Result run(Database &db, Session &session, Prompter &prompter, QDate endDate, Progress &progress)
{
    Result result;
    if (db.exec(QStringLiteral("SELECT 1 FROM Jnl WHERE JnlDate > ? LIMIT 1"), {endDate.toString(Qt::ISODate)}).next()) {
        prompter.show(Message::byKey(u"NotEndDate", Message::Kind::Warning));
        return result;
    }
    if (!prompter.confirm(Message::byKey(u"ConfirmYearEnd", Message::Kind::Warning))) {
        result.outcome = Result::Outcome::Declined;
        return result;
    }
    result.safetyCopy = takeSafetyCopy(db, QStringLiteral("yearend-%1").arg(endDate.year()));
    result.newStart = endDate.addDays(1);

    const SystemUpdating updating(session);
    const Run steps{db, prompter, progress, session.currentUserId,
                    stampMoment(session).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))};
    Transaction tx(db);
    carryOpenings(steps);
    for (int percent : {10, 20, 40, 60, 80})
        steps.status(QStringLiteral("CalNetProfit"), percent);
    result.figures = profitFigures(db);
    steps.status(QStringLiteral("CalNetProfit"), 100);
    closeProfit(steps, result.figures);
    deleteTransactions(steps);
    refileOpenInvoices(steps, "Arunpay", "aropen", "ClientCode", 90);
    refileOpenInvoices(steps, "ApUnpay", "ApOpen", "VendorCode", 95);
    const int periodCount = accountingyear::setUp(db, result.newStart, periods::periodCount(db));
    rebuildBalances(steps, periodCount);
    tx.commit();

    session.periodCount = periodCount;
    steps.status(QStringLiteral("YearEndCompleted"), 0, result.safetyCopy);
    prompter.show(Message::byKey(u"YearEndCompleted").with(result.safetyCopy));
    result.outcome = Result::Outcome::Done;
    return result;
}

} // namespace yearend
