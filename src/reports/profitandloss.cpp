// The profit and loss account, section by section in the order it prints.
#include "reports/profitandloss.h"

#include "base/languagefile.h"
#include "reports/statementlines.h"

namespace {

// A section whose lines are closed by a rule, the section totals and a rule.
ReportGroup totalledSection(const ReportModel &m, const QStringList &headingKeys, const Section &s)
{
    ReportGroup g;
    for (const QString &key : headingKeys)
        g.header << headingLine(m, key);
    g.rows = accountLines(m, s);
    g.footer << figureLine(m, {}, s.total, Rule::Single, Rule::Single);
    return g;
}

} // namespace

ReportModel profitAndLoss(Database &db, const ProfitAndLossCriteria &criteria)
{
    const StatementPeriod period = StatementPeriod::of(db, criteria.period);
    const ProfitFigures f = profitFigures(accountFigures(db, period.period),
                                          stockValues(db, period, stockAccounts(db)));

    ReportModel m = statementModel(db, period, true);
    m.name = QStringLiteral("profit-and-loss");
    m.templateName = QStringLiteral("PNL");
    m.exportName = QStringLiteral("PnL");
    m.title = {uiKey(u"TDlgProfitLoss.Title")};

    m.groups << totalledSection(m, {uiKey(u"TDlgProfitLoss.Income")}, f.income);

    ReportGroup cost;
    cost.header << headingLine(m, uiKey(u"TDlgProfitLoss.COGS"))
                << figureLine(m, uiKey(u"TDlgProfitLoss.OpeningStock"), f.stock.opening);
    cost.rows = accountLines(m, f.costOfSales);
    cost.footer << figureLine(m, uiKey(u"TDlgProfitLoss.LessClosingStock"), {f.stock.closing, f.stock.closing},
                              Rule::None, Rule::Single)
                << figureLine(m, uiKey(u"TDlgProfitLoss.TotalCOGS"), f.netCostOfSales, Rule::None, Rule::Single)
                << figureLine(m, uiKey(u"TDlgProfitLoss.GrossProfit"), f.grossProfit);
    m.groups << cost;

    ReportGroup other = totalledSection(m, {uiKey(u"TDlgProfitLoss.OtherIncome")}, f.otherIncome);
    ReportLine withOther = figureLine(m, {}, f.withOtherIncome);
    withOther.blankWhenZero = true;
    other.footer << withOther;
    m.groups << other;

    m.groups << totalledSection(m, {uiKey(u"TDlgProfitLoss.Less"), uiKey(u"TDlgProfitLoss.SalesExpenses")},
                                f.salesExpenses)
             << totalledSection(m, {uiKey(u"TDlgProfitLoss.ManagementExpenses")}, f.managementExpenses)
             << totalledSection(m, {uiKey(u"TDlgProfitLoss.OtherExpenses")}, f.otherExpenses);

    m.summary = figureLine(m, uiKey(u"TDlgProfitLoss.NetProfit"), f.netProfit, Rule::Single, Rule::Double);
    return m;
}
