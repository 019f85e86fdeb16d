// The chart of accounts list. The type name is the language file's text under the type code
// itself, so each language names the types in its own words.
#include "reports/chartlist.h"

#include "base/languagefile.h"
#include "reports/reportcriteria.h"
#include "reports/reportsources.h"
#include "store/database.h"

namespace {

// The account types that have a name; any other code prints without one.
const QStringList namedTypes = {uiKey(u"10"), uiKey(u"15"), uiKey(u"18"), uiKey(u"20"), uiKey(u"30"),
                                uiKey(u"35"), uiKey(u"40"), uiKey(u"45"), uiKey(u"50"), uiKey(u"55"),
                                uiKey(u"60"), uiKey(u"65"), uiKey(u"70"), uiKey(u"80"), uiKey(u"90")};

} // namespace

ReportModel chartOfAccountsList(Database &db, const ChartListCriteria &criteria)
{
    ReportModel m;
    m.name = QStringLiteral("chart-list");
    m.templateName = QStringLiteral("ACChart");
    m.exportName = QStringLiteral("ACChart");
    m.title = {uiKey(u"TdlgACChartList.Title")};
    m.company = companyHeading(db).name;
    m.columns = {textColumn(QStringLiteral("AccountCode"), uiKey(u"Report.AccountCode")),
                 textColumn(QStringLiteral("AccountName"), uiKey(u"Report.AccountName")),
                 textColumn(QStringLiteral("TypeName"), uiKey(u"Report.AccountType")),
                 textColumn(QStringLiteral("Remark"), uiKey(u"Report.Remark"))};

    const CodeRange range = CodeRange::normalised(criteria.fromAccount, criteria.toAccount);
    QVariantList params;
    const QString sql = QStringLiteral(R"(SELECT "AccountCode", "AccountName", "Type", "Remark" FROM "acchart")"
                                       R"( WHERE %1 ORDER BY "AccountCode")")
                            .arg(range.condition(QStringLiteral(R"("AccountCode")"), params));
    ReportGroup group;
    SqlResult r = db.exec(sql, params);
    while (r.next()) {
        ReportLine line = m.newLine();
        line.cells[0] = r.value(0).toString();
        line.cells[1] = r.value(1).toString();
        const QString type = r.value(2).toString();
        if (namedTypes.contains(type))
            line.cells[2] = Caption{type};
        line.cells[3] = r.value(3).toString();
        group.rows << line;
    }
    m.groups << group;
    return m;
}
