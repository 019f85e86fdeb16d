// Building blocks of the statement models.
#include "reports/statementlines.h"

#include "base/languagefile.h"
#include "reports/reportsources.h"

ReportModel statementModel(Database &db, const StatementPeriod &period, bool blankZeroAccounts)
{
    const CompanyHeading company = companyHeading(db);
    ReportModel m;
    m.company = company.name;
    // The name column has no heading; both money columns head with the caption, the company
    // currency and their date range, and both receive the same blankZeroAccounts flag.
    m.columns = {textColumn(QStringLiteral("Name"), {}),
                 moneyColumn(QStringLiteral("CurrentPeriod"),
                             {Caption{uiKey(u"Report.CurrentPeriod")}, company.currency, period.periodRangeText()},
                             blankZeroAccounts),
                 moneyColumn(QStringLiteral("YearToDate"),
                             {Caption{uiKey(u"Report.YearToDate")}, company.currency, period.yearRangeText()},
                             blankZeroAccounts)};
    return m;
}

ReportLine headingLine(const ReportModel &m, const QString &captionKey)
{
    ReportLine line = m.newLine(LineKind::Heading);
    // The caption goes into the name column; the amount cells stay as newLine made them.
    line.cells[0] = Caption{captionKey};
    return line;
}

ReportLine figureLine(const ReportModel &m, const QString &captionKey, const Amounts &amounts, Rule above, Rule below)
{
    ReportLine line = m.newLine(LineKind::Total);
    // An empty key leaves the name cell untouched, so a total line can stand without a label.
    if (!captionKey.isEmpty())
        line.cells[0] = Caption{captionKey};
    // Cells 1 and 2 match the period and year-to-date columns of statementModel.
    line.cells[1] = amounts.period;
    line.cells[2] = amounts.ytd;
    line.ruleAbove = above;
    line.ruleBelow = below;
    return line;
}

QVector<ReportLine> accountLines(const ReportModel &m, const Section &section)
{
    QVector<ReportLine> out;
    for (const AccountFigures &a : section.listed) {
        ReportLine line = m.newLine();
        // The cells are replaced in column order; the account name is a plain string, so it prints
        // as stored rather than as a caption.
        line.cells = {a.name, a.amounts.period, a.amounts.ytd};
        out << line;
    }
    return out;
}
