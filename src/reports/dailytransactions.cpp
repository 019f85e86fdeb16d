// The daily transaction report in one statement: the vouchers with a row in the range, then all
// of their rows through the journal's voucher number index.
#include "reports/dailytransactions.h"

#include "base/dates.h"
#include "base/languagefile.h"
#include "reports/reportcriteria.h"
#include "reports/reportsources.h"
#include "store/database.h"

ReportModel dailyTransactions(Database &db, const DailyTransactionCriteria &criteria)
{
    const DateRange range = DateRange::normalised(criteria.from, criteria.to);
    const CompanyHeading company = companyHeading(db);

    ReportModel m;
    m.name = QStringLiteral("daily-transactions");
    m.templateName = QStringLiteral("GlJnl");
    m.exportName = QStringLiteral("DailyJnl");
    m.title = {uiKey(u"TDlgGlJournal.Title")};
    m.company = company.name;
    m.fields << HeaderField{{uiKey(u"Report.PrintRange")}, shortDate(range.from) + QStringLiteral(" - ") + shortDate(range.to)}
             << HeaderField{{uiKey(u"Report.Currency")}, company.currency};
    m.columns = {dateColumn(QStringLiteral("JnlDate"), uiKey(u"Report.Date")),
                 textColumn(QStringLiteral("AccountCode"), uiKey(u"Report.AccountCode")),
                 textColumn(QStringLiteral("AccountName"), uiKey(u"Report.AccountName")),
                 moneyColumn(QStringLiteral("Dr"), {Caption{uiKey(u"Report.Debit")}}, true),
                 moneyColumn(QStringLiteral("Cr"), {Caption{uiKey(u"Report.Credit")}}, true),
                 textColumn(QStringLiteral("Period"), uiKey(u"Report.Period"), 1),
                 textColumn(QStringLiteral("JnlNo"), uiKey(u"Report.VoucherNo"), 1),
                 textColumn(QStringLiteral("Remark"), uiKey(u"Report.Remark"), 1)};

    SqlResult r = db.exec(QStringLiteral(R"(SELECT j."JnlNo", j."JnlDate", j."AccountCode", c."AccountName", j."Dr", j."Cr",)"
                                         R"( j."Period", j."Remark")"
                                         R"( FROM "Jnl" j LEFT JOIN "acchart" c ON c."AccountCode" = j."AccountCode")"
                                         R"( WHERE j."JnlNo" IN (SELECT "JnlNo" FROM "Jnl" WHERE "JnlDate" BETWEEN ? AND ?))"
                                         R"( ORDER BY j."JnlNo", j."ItemNo")"),
                          {dateToIso(range.from), dateToIso(range.to)});
    Money debit, credit;
    QString voucher;
    while (r.next()) {
        const QString jnlNo = r.value(0).toString();
        if (m.groups.isEmpty() || jnlNo != voucher) {
            m.groups << ReportGroup();
            voucher = jnlNo;
        }
        const Money dr = storedMoney(r.value(4));
        const Money cr = storedMoney(r.value(5));
        debit += dr;
        credit += cr;
        ReportLine line = m.newLine();
        line.cells = {dateFromIso(r.value(1).toString()), r.value(2).toString(), r.value(3).toString(), dr, cr,
                      r.value(6).toString(), jnlNo, r.value(7).toString()};
        m.groups.last().rows << line;
    }

    ReportLine sum = m.newLine(LineKind::Total);
    m.set(sum, u"Dr", debit);
    m.set(sum, u"Cr", credit);
    sum.ruleAbove = Rule::Single;
    sum.ruleBelow = Rule::Double;
    m.summary = sum;
    return m;
}
