// The trial balance, read in one pass over the period's balance rows.
#include "reports/trialbalance.h"

#include "base/dates.h"
#include "base/languagefile.h"
#include "reports/reportcriteria.h"
#include "reports/reportsources.h"
#include "store/database.h"

namespace {

// The debit side of a debit-positive balance, or empty.
ReportValue debitOf(Money balance)
{
    // A zero balance gives an empty cell on both sides, so the line shows no amount in that pair.
    return balance > Money() ? ReportValue(balance) : ReportValue();
}

// The credit side as a positive amount, or empty.
ReportValue creditOf(Money balance)
{
    // The credit is negated to print positive; for example, -150 gives an empty debit cell and a
    // credit of 150.
    return balance < Money() ? ReportValue(-balance) : ReportValue();
}

} // namespace

ReportModel trialBalance(Database &db, const TrialBalanceCriteria &criteria)
{
    // Same rule as for the statements: blank means the last period, otherwise the first two
    // characters after trimming.
    const QString period = criteria.period.trimmed().isEmpty() ? lastPeriodCode(db) : criteria.period.trimmed().left(2);
    const CompanyHeading company = companyHeading(db);

    ReportModel m;
    m.name = QStringLiteral("trial-balance");
    m.templateName = QStringLiteral("TB");
    m.exportName = QStringLiteral("TB");
    m.title = {uiKey(u"TDlgTrialBalance.Title")};
    m.company = company.name;
    QString range = period;
    // Example: "03; " followed by the period's start and end dates; an unknown period prints its
    // code alone.
    if (const auto dates = periodDates(db, period))
        range += QStringLiteral("; ") + shortDate(dates->startDate) + QStringLiteral(" - ") + shortDate(dates->endDate);
    m.fields << HeaderField{{uiKey(u"Report.PrintRange")}, range};

    const QVector<ReportValue> debit{Caption{uiKey(u"Report.Debit")}};
    const QVector<ReportValue> credit{Caption{uiKey(u"Report.Credit")}};
    m.columns = {textColumn(QStringLiteral("AccountCode"), uiKey(u"Report.AccountCode")),
                 textColumn(QStringLiteral("AccountName"), uiKey(u"Report.AccountName")),
                 moneyColumn(QStringLiteral("TempCurDr"), debit, true),
                 moneyColumn(QStringLiteral("TempCurCr"), credit, true),
                 moneyColumn(QStringLiteral("TempDr"), debit, true),
                 moneyColumn(QStringLiteral("TempCr"), credit, true)};
    // Each band is firstColumn, columnCount and heading: columns 2 and 3 sit under the
    // current-period band, and columns 4 and 5 under the year-to-date band.
    m.bands = {{2, 2, {Caption{uiKey(u"Report.CurrentPeriod")}, company.currency}},
               {4, 2, {Caption{uiKey(u"Report.YearToDate")}, company.currency}}};

    // The closing stock is a value set by hand with no other side: it would unbalance the list.
    QVariantList params{period};
    QString notClosingStock;
    // The parameter order must match the placeholders: the period first, then the closing stock
    // code only when the extra clause is added; an empty code adds neither.
    if (const QString closing = stockAccounts(db).closing; !closing.isEmpty()) {
        notClosingStock = QStringLiteral(R"( AND b."AccountCode" <> ?)");
        params << closing;
    }
    // The left join keeps balance rows whose account is missing from the chart, with an empty
    // name; COALESCE counts a null balance as zero, so a row is dropped only when both figures are
    // zero or null.
    SqlResult r = db.exec(QStringLiteral(R"(SELECT b."AccountCode", c."AccountName", b."CurrentBal", b."YTDBal")"
                                         R"( FROM "ACBal" b LEFT JOIN "acchart" c ON c."AccountCode" = b."AccountCode")"
                                         R"( WHERE b."Period" = ?%1)"
                                         R"( AND (COALESCE(b."CurrentBal", 0) <> 0 OR COALESCE(b."YTDBal", 0) <> 0))"
                                         R"( ORDER BY b."AccountCode")")
                              .arg(notClosingStock),
                          params);
    ReportGroup group;
    // totals[0..3] accumulate the cells of columns 2 to 5 in the same order.
    Money totals[4];
    while (r.next()) {
        const Money current = storedMoney(r.value(2));
        const Money ytd = storedMoney(r.value(3));
        ReportLine line = m.newLine();
        line.cells = {r.value(0).toString(), r.value(1).toString(), debitOf(current), creditOf(current),
                      debitOf(ytd),          creditOf(ytd)};
        for (int i = 0; i < 4; ++i)
            totals[i] += line.money(2 + i);
        group.rows << line;
    }
    // Every row goes into one group; the trial balance has no subtotals.
    m.groups << group;

    ReportLine sum = m.newLine(LineKind::Total);
    for (int i = 0; i < 4; ++i)
        sum.cells[2 + i] = totals[i];
    // The summary line has a single rule above and a double rule below, under the four column
    // totals.
    sum.ruleAbove = Rule::Single;
    sum.ruleBelow = Rule::Double;
    m.summary = sum;
    return m;
}
