// The balance sheet, section by section in the order it prints. The profit it adds to the
// equities is the profit and loss account's, from the same figures.
#include "reports/balancesheet.h"

#include "base/languagefile.h"
#include "reports/statementlines.h"

namespace {

// Builds the test for one account type, leaving out the one code given as except, which lets the
// current assets drop the opening stock account.
AccountTest typeIs(const QString &type, const QString &except)
{
    return [type, except](const AccountFigures &a) { return a.type == type && a.code != except; };
}

// One printed section: a line per heading key, the section's account lines, then its total with a
// single rule.
ReportGroup listedSection(const ReportModel &m, const QStringList &headingKeys, const Section &s)
{
    ReportGroup g;
    for (const QString &key : headingKeys)
        g.header << headingLine(m, key);
    g.rows = accountLines(m, s);
    g.footer << figureLine(m, {}, s.total, Rule::Single);
    return g;
}

} // namespace

ReportModel balanceSheet(Database &db, const BalanceSheetCriteria &criteria)
{
    const StatementPeriod period = StatementPeriod::of(db, criteria.period);
    const StockAccounts stock = stockAccounts(db);
    const QVector<AccountFigures> accounts = accountFigures(db, period.period);
    // stockValues feeds only the profit; the sections below use stock solely to name the opening
    // stock account.
    const ProfitFigures profit = profitFigures(accounts, stockValues(db, period, stock));

    // The opening stock is carried for the year's cost of sales, not held as an asset.
    const Section current = section(accounts, typeIs(QStringLiteral("15"), stock.opening), Sign::AsStored);
    const Section investments = section(accounts, typeIs(QStringLiteral("20"), {}), Sign::AsStored);
    const Section fixed = section(accounts, typeIs(QStringLiteral("10"), {}), Sign::AsStored);
    const Section depreciation = section(accounts, typeIs(QStringLiteral("18"), {}), Sign::AsStored);
    // The four asset types in one section, again without the opening stock account, give the total
    // assets figure printed after the depreciation.
    const Section totalAssets = section(
        accounts,
        [&stock](const AccountFigures &a) {
            return a.code != stock.opening
                   && (a.type == QLatin1String("10") || a.type == QLatin1String("15") || a.type == QLatin1String("18")
                       || a.type == QLatin1String("20"));
        },
        Sign::AsStored);
    // Liabilities and capital are taken with their sign turned, where the asset sections keep the
    // sign as stored.
    const Section shortTerm = section(accounts, typeIs(QStringLiteral("35"), {}), Sign::Negated);
    const Section longTerm = section(accounts, typeIs(QStringLiteral("30"), {}), Sign::Negated);
    const Section capital = section(accounts, typeBetween(QStringLiteral("40"), QStringLiteral("49")), Sign::Negated);
    // Net capital adds the net profit to the capital accounts, and the total of liabilities and
    // equities adds long-term, net capital and short-term.
    const Amounts netCapital = capital.total + profit.netProfit;
    const Amounts liabilitiesAndEquities = longTerm.total + netCapital + shortTerm.total;

    ReportModel m = statementModel(db, period, false);
    m.name = QStringLiteral("balance-sheet");
    m.templateName = QStringLiteral("BS");
    m.exportName = QStringLiteral("BS");
    m.title = {uiKey(u"TDlgBalanceSheet.Title")};

    m.groups << listedSection(m, {uiKey(u"TDlgBalanceSheet.CurrentAssets")}, current)
             << listedSection(m, {uiKey(u"TDlgBalanceSheet.Investments")}, investments)
             << listedSection(m, {uiKey(u"TDlgBalanceSheet.FixedAssets")}, fixed);
    ReportGroup lessDepreciation = listedSection(
        m, {uiKey(u"TDlgBalanceSheet.Less"), uiKey(u"TDlgBalanceSheet.AccumulatedDepreciation")}, depreciation);
    // The total assets line closes the depreciation group after its own total, with a double rule.
    lessDepreciation.footer << figureLine(m, uiKey(u"TDlgBalanceSheet.TotalAssets"), totalAssets.total, Rule::None,
                                          Rule::Double);
    m.groups << lessDepreciation;

    // The first liability group carries both the Liabilities heading and the short-term heading.
    m.groups << listedSection(m, {uiKey(u"TDlgBalanceSheet.Liabilities"), uiKey(u"TDlgBalanceSheet.ShortTermLiabilities")},
                             shortTerm)
             << listedSection(m, {uiKey(u"TDlgBalanceSheet.LongTermLiabilities")}, longTerm);

    ReportGroup equities;
    equities.header << headingLine(m, uiKey(u"TDlgBalanceSheet.OwnersEquities"));
    equities.rows = accountLines(m, capital);
    // The equities end with the profit line and then net capital, after the capital accounts.
    equities.footer << figureLine(m, uiKey(u"TDlgBalanceSheet.ProfitAndLoss"), profit.netProfit, Rule::None, Rule::Single)
                    << figureLine(m, {}, netCapital);
    m.groups << equities;

    // The grand total sits in the summary rather than in a group, with a double rule.
    m.summary = figureLine(m, uiKey(u"TDlgBalanceSheet.TotalLiabilitiesAndEquities"), liabilitiesAndEquities,
                           Rule::None, Rule::Double);
    return m;
}
