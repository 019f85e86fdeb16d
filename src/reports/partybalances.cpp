// Balances, outstanding invoices and aging, read from client.DB, vendor.DB, ARJNL.DB and the open
// items.
#include "reports/partybalances.h"

#include "base/dates.h"
#include "base/languagefile.h"
#include "reports/aging.h"
#include "reports/partyreport.h"
#include "reports/reportsources.h"
#include "store/database.h"

namespace {

// Half a cent in stored units: open items within it either way count as settled.
constexpr qint64 HalfCent = 50;

ReportColumn money(const char *name, const char16_t *captionKey, bool blankWhenZero = false, int line = 0)
{
    return moneyColumn(QString::fromLatin1(name), {Caption{QString::fromUtf16(captionKey)}}, blankWhenZero, line);
}

// A summary or footer line: the caption in the column, the amounts under a single and a double rule.
ReportLine totalLine(const ReportModel &m, const char16_t *captionColumn, const char16_t *captionKey)
{
    ReportLine line = m.newLine(LineKind::Total);
    m.set(line, captionColumn, Caption{QString::fromUtf16(captionKey)});
    line.ruleAbove = Rule::Single;
    return line;
}

ReportModel balanceList(Database &db, const PartySide &side, const CodeRange &range, const QString &balanceSql,
                        QVariantList params, bool printZero, const char *name, const char *templateName,
                        const char16_t *titleKey)
{
    ReportModel m = partyReport(db, side, QString::fromLatin1(name), QString::fromLatin1(templateName),
                                QString::fromUtf16(titleKey), range);
    m.columns = partyColumns(side) << money("Balance", u"Report.CurrentBalance");
    const QString inRange = range.condition(QStringLiteral(R"(p."%1")").arg(side.code), params);
    SqlResult r = db.exec(QStringLiteral(R"(SELECT p."%1", p."EName", %2 FROM "%3" p WHERE %4 ORDER BY p."%1")")
                              .arg(side.code, balanceSql, side.parties, inRange),
                          params);
    ReportGroup group;
    Money total;
    while (r.next()) {
        const Money balance = storedMoney(r.value(2));
        if (balance.isZero() && !printZero)
            continue;
        total += balance;
        ReportLine row = m.newLine();
        row.cells = {r.value(0).toString(), r.value(1).toString(), balance};
        group.rows << row;
    }
    m.groups << group;
    ReportLine summary = totalLine(m, u"EName", u"Report.TotalAmount");
    m.set(summary, u"Balance", total);
    summary.ruleBelow = Rule::Double;
    m.summary = summary;
    return m;
}

ReportModel unpaidList(Database &db, const PartySide &side, const PartyListCriteria &criteria, const char *name,
                       const char *templateName, const char16_t *titleKey)
{
    const CodeRange range = CodeRange::normalised(criteria.from, criteria.to);
    ReportModel m = partyReport(db, side, QString::fromLatin1(name), QString::fromLatin1(templateName),
                                QString::fromUtf16(titleKey), range);
    m.columns = partyColumns(side)
                << textColumn(QStringLiteral("Contact1"), uiKey(u"TfmParty.Contact1"))
                << textColumn(QStringLiteral("Tel1"), uiKey(u"TfmClient.Tel1"))
                << textColumn(QStringLiteral("InvoiceNo"), uiKey(u"Report.InvoiceNo"), 1)
                << dateColumn(QStringLiteral("InvoiceDate"), uiKey(u"Report.InvoiceDate"), 1)
                << dateColumn(QStringLiteral("DueDate"), uiKey(u"Report.DueDate"), 1)
                << money("ItemTotal", u"Report.InvoiceTotal", false, 1) << money("Paid", u"Report.Paid", false, 1)
                << money("Balance", u"Report.Balance", false, 1);
    QVariantList params;
    const QString inRange = range.condition(QStringLiteral(R"(p."%1")").arg(side.code), params);
    const QString outstanding = QStringLiteral(
        R"((COALESCE(u."ForeignItemTotal", 0) - COALESCE(u."DiscountAmount", 0) - COALESCE(u."DiscountAmount2", 0))"
        R"( - COALESCE(u."ForPaid", 0)))");
    SqlResult r = db.exec(
        QStringLiteral(R"(SELECT p."%1", p."EName", p."Contact1", p."Tel1", u."InvoiceNo", u."InvoiceDate", u."DueDate",)"
                       R"( u."ItemTotal", u."Paid" FROM "%2" p JOIN "%3" u ON u."%1" = p."%1")"
                       R"( WHERE %4 AND (%5 > %6 OR %5 < -%6) ORDER BY p."%1", u."InvoiceDate", u."InvoiceNo")")
            .arg(side.code, side.parties, side.openItems, inRange, outstanding)
            .arg(HalfCent),
        params);
    Money grand[3];
    const auto addTotals = [&m](ReportGroup &g, const char16_t *captionKey, const Money (&sums)[3]) {
        ReportLine line = totalLine(m, u"DueDate", captionKey);
        m.set(line, u"ItemTotal", sums[0]);
        m.set(line, u"Paid", sums[1]);
        m.set(line, u"Balance", sums[2]);
        g.footer << line;
    };
    Money sums[3];
    while (r.next()) {
        const QString code = r.value(0).toString();
        if (m.groups.isEmpty() || m.groups.back().header.front().text(0) != code) {
            if (!m.groups.isEmpty())
                addTotals(m.groups.back(), u"Report.TotalAmount", sums);
            ReportLine header = m.newLine(LineKind::Heading);
            for (int c = 0; c < 4; ++c)
                header.cells[c] = r.value(c).toString();
            m.groups << ReportGroup{{header}, {}, {}};
            std::fill(std::begin(sums), std::end(sums), Money());
        }
        const Money total = storedMoney(r.value(7)), paid = storedMoney(r.value(8));
        const Money amounts[3] = {total, paid, total - paid};
        ReportLine row = m.newLine();
        m.set(row, u"InvoiceNo", r.value(4).toString());
        m.set(row, u"InvoiceDate", dateFromIso(r.value(5).toString()));
        m.set(row, u"DueDate", dateFromIso(r.value(6).toString()));
        m.set(row, u"ItemTotal", amounts[0]);
        m.set(row, u"Paid", amounts[1]);
        m.set(row, u"Balance", amounts[2]);
        for (int i = 0; i < 3; ++i) {
            sums[i] += amounts[i];
            grand[i] += amounts[i];
        }
        m.groups.back().rows << row;
    }
    if (!m.groups.isEmpty())
        addTotals(m.groups.back(), u"Report.TotalAmount", sums);
    ReportGroup last;
    addTotals(last, u"Report.GrandTotal", grand);
    m.summary = last.footer.front();
    m.summary->ruleBelow = Rule::Double;
    return m;
}

} // namespace

ReportModel customerBalance(Database &db, const CustomerBalanceCriteria &criteria)
{
    const QDate asAt = criteria.asAt.isValid() ? criteria.asAt : reportRangeEnd();
    return balanceList(db, customerSide(), CodeRange::normalised(criteria.from, criteria.to),
                       QStringLiteral(R"(COALESCE(p."OpeningBal", 0) + COALESCE((SELECT SUM(j."TotalDr" - j."TotalCr"))"
                                      R"( FROM "ARJNL" j WHERE j."ClientCode" = p."ClientCode" AND j."JnlDate" <= ?), 0))"),
                       {dateToIso(asAt)}, criteria.printZero, "customer-balance", "CBal", u"TDlgClientBalance.Title");
}

ReportModel vendorBalance(Database &db, const PartyListCriteria &criteria)
{
    return balanceList(db, vendorSide(), CodeRange::normalised(criteria.from, criteria.to),
                       QStringLiteral(R"(COALESCE(p."CurrentBal", 0))"), {}, true, "vendor-balance", "VBal",
                       u"TDlgVendorBalance.Title");
}

ReportModel customerUnpaid(Database &db, const PartyListCriteria &criteria)
{
    return unpaidList(db, customerSide(), criteria, "customer-unpaid", "ArUnpaid", u"TDlgClientUnpaid.Title");
}

ReportModel vendorUnpaid(Database &db, const PartyListCriteria &criteria)
{
    return unpaidList(db, vendorSide(), criteria, "vendor-unpaid", "VUnpaid", u"TDlgVendorUnpaid.Title");
}

ReportModel customerAging(Database &db, const PartyListCriteria &criteria, QDate today)
{
    const CodeRange range = CodeRange::normalised(criteria.from, criteria.to);
    ReportModel m = partyReport(db, customerSide(), QStringLiteral("customer-aging"), QStringLiteral("ArAging"),
                                uiKey(u"TDlgClientAging.Title"), range);
    m.columns = partyColumns(customerSide());
    for (int b = 0; b < AgingBucketCount; ++b)
        m.columns << moneyColumn(agingColumn(b), {Caption{agingCaptionKey(b)}}, false);
    QVariantList params;
    const QString inRange = range.condition(QStringLiteral(R"(p."ClientCode")"), params);
    SqlResult r = db.exec(QStringLiteral(R"(SELECT p."ClientCode", p."EName", COALESCE(u."DueDate", u."InvoiceDate"),)"
                                         R"( u."ItemTotal", u."Paid", u."InvoiceNo" FROM "client" p)"
                                         R"( LEFT JOIN "Arunpay" u ON u."ClientCode" = p."ClientCode")"
                                         R"( WHERE %1 AND p."CurrentBal" > %2 ORDER BY p."ClientCode")")
                              .arg(inRange)
                              .arg(HalfCent),
                          params);
    ReportGroup group;
    QVector<Aging> agings;
    while (r.next()) {
        if (group.rows.isEmpty() || group.rows.back().text(0) != r.value(0).toString()) {
            ReportLine row = m.newLine();
            row.cells[0] = r.value(0).toString();
            row.cells[1] = r.value(1).toString();
            group.rows << row;
            agings << Aging{};
        }
        if (!r.value(5).isNull())
            agings.back().add(today, dateFromIso(r.value(2).toString()),
                              storedMoney(r.value(3)) - storedMoney(r.value(4)));
    }
    Aging totals;
    for (int i = 0; i < group.rows.size(); ++i) {
        for (int b = 0; b < AgingBucketCount; ++b) {
            if (const auto &amount = agings[i].buckets[b]) {
                group.rows[i].cells[2 + b] = *amount;
                totals.buckets[b] = totals.buckets[b].value_or(Money()) + *amount;
            }
        }
    }
    m.groups << group;
    ReportLine summary = totalLine(m, u"EName", u"Report.TotalAmount");
    for (int b = 0; b < AgingBucketCount; ++b)
        summary.cells[2 + b] = totals.buckets[b].value_or(Money());
    summary.ruleBelow = Rule::Double;
    m.summary = summary;
    return m;
}
