// The shared parts of the receivable and payable reports.
#include "reports/partyreport.h"

#include "base/dates.h"
#include "base/languagefile.h"
#include "reports/reportsources.h"

const PartySide &customerSide()
{
    static const PartySide side{PayeeKind::Customer,   QStringLiteral("client"), QStringLiteral("ClientCode"),
                                QStringLiteral("Arunpay"), QStringLiteral("ARJNL"), QStringLiteral("ARPAID"),
                                QStringLiteral("INVOICE")};
    return side;
}

const PartySide &vendorSide()
{
    static const PartySide side{PayeeKind::Vendor,     QStringLiteral("vendor"), QStringLiteral("VendorCode"),
                                QStringLiteral("ApUnpay"), QStringLiteral("ApJnl"), QStringLiteral("ApPaid"),
                                QStringLiteral("PURCHASE")};
    return side;
}

ReportModel partyReport(Database &db, const PartySide &side, const QString &name, const QString &templateName,
                        const QString &titleKey, const CodeRange &range, const QString &rangeSuffix)
{
    const CompanyHeading company = companyHeading(db);
    ReportModel m;
    m.name = name;
    m.templateName = templateName;
    m.title = {titleKey};
    m.company = company.name;
    m.fields << HeaderField{{uiKey(u"Report.PrintRange")}, partyRangeText(db, side.kind, range) + rangeSuffix}
             << HeaderField{{uiKey(u"Report.Currency")}, company.currency};
    return m;
}

QVector<ReportColumn> partyColumns(const PartySide &side, int line)
{
    const bool customers = side.kind == PayeeKind::Customer;
    return {textColumn(side.code, customers ? uiKey(u"TfmClient.ClientCode") : uiKey(u"TfmVendor.VendorCode"), line),
            textColumn(QStringLiteral("EName"), customers ? uiKey(u"TfmClient.EName") : uiKey(u"Report.VendorName"), line)};
}

QString dateRangeSuffix(const DateRange &dates)
{
    return QStringLiteral("; ") + shortDate(dates.from) + QStringLiteral(" - ") + shortDate(dates.to);
}
