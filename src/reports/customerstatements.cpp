// Statements and payment history, read from client.DB, ARJNL.DB, Arunpay.DB and ARPAID.DB.
#include "reports/customerstatements.h"

#include "base/dates.h"
#include "base/languagefile.h"
#include "reports/aging.h"
#include "reports/partyreport.h"
#include "reports/reportsources.h"
#include "store/database.h"

namespace {

ReportColumn money(const char *name, const char16_t *captionKey, bool blankWhenZero = true, int line = 0)
{
    return moneyColumn(QString::fromLatin1(name), {Caption{QString::fromUtf16(captionKey)}}, blankWhenZero, line);
}

ReportValue typeCaption(const QString &type)
{
    if (type == u"In")
        return Caption{uiKey(u"Invoice")};
    if (type == u"PM")
        return Caption{uiKey(u"Payment")};
    if (type == u"SR")
        return Caption{uiKey(u"SR")};
    return {};
}

// The company's letterhead and the statement's own heading fields.
ReportModel statementModel(Database &db, const char *name, const char *templateName, QDate issueDate)
{
    ReportModel m;
    m.name = QString::fromLatin1(name);
    m.templateName = QString::fromLatin1(templateName);
    m.title = {uiKey(u"TDlgClientStatement.Title")};
    SqlResult r = db.exec(QStringLiteral(R"(SELECT "EName", "EAdd1", "EAdd2", "EAdd3", "TeleNo", "FaxNo", "CurCode")"
                                         R"( FROM "company" LIMIT 1)"));
    const bool any = r.next();
    m.company = r.value(0).toString();
    for (int i = 1; i <= 3 && any; ++i)
        if (const QString address = r.value(i).toString(); !address.isEmpty())
            m.fields << HeaderField{{}, address};
    m.fields << HeaderField{{uiKey(u"Report.TelNo")}, r.value(4).toString()}
             << HeaderField{{uiKey(u"Report.FaxNo")}, r.value(5).toString()}
             << HeaderField{{uiKey(u"Report.IssueDate")}, shortDate(issueDate)}
             << HeaderField{{uiKey(u"Report.Currency")}, any ? r.value(6).toString() : QString()};
    return m;
}

struct Customer {
    QString code;
    QVector<ReportLine> toBlock; // "To:" with name, address, telephone and fax
    Money opening;
};

// The customers of the range in code order with their "To:" blocks in the model's first two
// columns, and their opening balances at the day.
QVector<Customer> customers(Database &db, const ReportModel &m, const CodeRange &range, const QString &onlyWhere,
                            QVariantList params, QDate openingAt)
{
    QVariantList all{dateToIso(openingAt)};
    const QString inRange = range.condition(QStringLiteral(R"(c."ClientCode")"), all);
    all << params;
    SqlResult r = db.exec(
        QStringLiteral(R"(SELECT c."ClientCode", c."EName", c."EAdd1", c."EAdd2", c."EAdd3", c."Tel1", c."Fax1",)"
                       R"( COALESCE(c."OpeningBal", 0) + COALESCE((SELECT SUM(j."TotalDr" - j."TotalCr") FROM "ARJNL" j)"
                       R"( WHERE j."ClientCode" = c."ClientCode" AND j."JnlDate" < ?), 0))"
                       R"( FROM "client" c WHERE %1 %2 ORDER BY c."ClientCode")")
            .arg(inRange, onlyWhere),
        all);
    QVector<Customer> out;
    while (r.next()) {
        Customer c{r.value(0).toString(), {}, storedMoney(r.value(7))};
        const auto line = [&m](ReportValue label, const QString &text) {
            ReportLine l = m.newLine(LineKind::Heading);
            l.cells[0] = std::move(label);
            l.cells[1] = text;
            return l;
        };
        c.toBlock << line(Caption{uiKey(u"Report.To")}, r.value(1).toString());
        for (int i = 2; i <= 4; ++i)
            if (const QString address = r.value(i).toString(); !address.isEmpty())
                c.toBlock << line({}, address);
        c.toBlock << line(Caption{uiKey(u"Report.TelNo")}, r.value(5).toString())
                  << line(Caption{uiKey(u"Report.FaxNo")}, r.value(6).toString());
        c.toBlock.back().ruleBelow = Rule::Single;
        out << c;
    }
    return out;
}

// The five aging boxes of a customer as at the day, over its items invoiced by then.
ReportList agingBoxes(Database &db, const QString &customer, QDate asAt)
{
    ReportList boxes;
    for (int b = 0; b < AgingBucketCount; ++b)
        boxes.columns << moneyColumn(agingColumn(b), {Caption{agingCaptionKey(b)}}, false);
    Aging aging;
    SqlResult r = db.exec(QStringLiteral(R"(SELECT COALESCE("DueDate", "InvoiceDate"), "ItemTotal", "Paid" FROM "Arunpay")"
                                         R"( WHERE "ClientCode" = ? AND "InvoiceDate" <= ?)"),
                          {customer, dateToIso(asAt)});
    while (r.next())
        aging.add(asAt, dateFromIso(r.value(0).toString()), storedMoney(r.value(1)) - storedMoney(r.value(2)));
    ReportLine amounts;
    amounts.kind = LineKind::Total;
    for (const std::optional<Money> &bucket : aging.buckets)
        amounts.cells << bucket.value_or(Money());
    boxes.lines << amounts;
    return boxes;
}

// A customer's statement: its own pages numbered from 1, the "To:" block above the column
// headings on each of them.
ReportGroup statementGroup(const Customer &c)
{
    ReportGroup g;
    g.newPage = true;
    g.ownPageNumbers = true;
    g.header = c.toBlock;
    g.aboveHeadings = int(c.toBlock.size());
    return g;
}

ReportLine sumsLine(const ReportModel &m, const QVector<std::pair<const char16_t *, Money>> &sums)
{
    ReportLine line = m.newLine(LineKind::Total);
    for (const auto &[column, amount] : sums)
        m.set(line, column, amount);
    line.ruleAbove = Rule::Single;
    return line;
}

} // namespace

ReportModel customerStatement(Database &db, const StatementCriteria &criteria)
{
    const DateRange dates = DateRange::normalised(criteria.fromDate, criteria.toDate);
    const QDate issue = criteria.issueDate.isValid() ? criteria.issueDate : dates.to;
    ReportModel m = statementModel(db, "customer-statement", "Statemt", issue);
    m.columns = {dateColumn(QStringLiteral("JnlDate"), uiKey(u"Report.Date")),
                 textColumn(QStringLiteral("Description"), uiKey(u"Report.Description")),
                 textColumn(QStringLiteral("BillNo"), QString()),
                 money("TotalDr", u"Report.Debit"),
                 money("TotalCr", u"Report.Credit"),
                 money("Balance", u"Report.Balance", false)};
    m.columns[m.column(u"Balance")].runningBalance = true;

    const QVector<Customer> listed = customers(db, m, CodeRange::normalised(criteria.from, criteria.to), {}, {}, dates.from);
    for (const Customer &c : listed) {
        ReportGroup g = statementGroup(c);
        ReportLine opening = m.newLine(LineKind::Heading);
        m.set(opening, u"JnlDate", dates.from);
        m.set(opening, u"Description", Caption{uiKey(u"Report.OpeningBalance")});
        m.set(opening, u"Balance", c.opening);
        g.header << opening;
        g.broughtForward = m.newLine(LineKind::Heading);
        m.set(*g.broughtForward, u"Description", Caption{uiKey(u"Report.BroughtForward")});
        m.set(*g.broughtForward, u"Balance", c.opening);
        Money balance = c.opening, debit, credit;
        SqlResult r = db.exec(QStringLiteral(R"(SELECT "JnlDate", "VoucherType", "BillNo", "TotalDr", "TotalCr" FROM "ARJNL")"
                                             R"( WHERE "ClientCode" = ? AND "JnlDate" BETWEEN ? AND ?)"
                                             R"( AND (COALESCE("TotalDr", 0) <> 0 OR COALESCE("TotalCr", 0) <> 0))"
                                             R"( ORDER BY "JnlDate", "BillNo")"),
                              {c.code, dateToIso(dates.from), dateToIso(dates.to)});
        while (r.next()) {
            const Money dr = storedMoney(r.value(3)), cr = storedMoney(r.value(4));
            balance += dr - cr;
            debit += dr;
            credit += cr;
            ReportLine row = m.newLine();
            row.cells = {dateFromIso(r.value(0).toString()), typeCaption(r.value(1).toString()), r.value(2).toString(),
                         dr, cr, balance};
            g.rows << row;
        }
        g.footer << sumsLine(m, {{u"TotalDr", debit}, {u"TotalCr", credit}});
        g.pageFooter = agingBoxes(db, c.code, issue);
        m.groups << g;
    }
    return m;
}

ReportModel customerOutstandingStatement(Database &db, StatementCriteria criteria, QDate today)
{
    const DateRange dates = DateRange::normalised(criteria.fromDate, criteria.toDate);
    ReportModel m = statementModel(db, "customer-outstanding-statement", "COState",
                                   criteria.issueDate.isValid() ? criteria.issueDate : today);
    m.columns = {dateColumn(QStringLiteral("InvoiceDate"), uiKey(u"Report.Date")),
                 textColumn(QStringLiteral("Description"), uiKey(u"Report.Description")),
                 textColumn(QStringLiteral("InvoiceNo"), QString()),
                 money("InvoiceAmount", u"Report.InvoiceAmount", false),
                 money("Paid", u"Report.Paid", false),
                 money("Balance", u"Report.Balance", false)};
    // Over half a cent owed, or the smallest credit: the bounds are not symmetric.
    const QString outstanding = QStringLiteral(
        R"(u."InvoiceDate" BETWEEN ? AND ? AND (COALESCE(u."ItemTotal", 0) - COALESCE(u."Paid", 0) > 50)"
        R"( OR COALESCE(u."ItemTotal", 0) - COALESCE(u."Paid", 0) < -5))");
    const QVariantList between{dateToIso(dates.from), dateToIso(dates.to)};
    const QVector<Customer> listed =
        customers(db, m, CodeRange::normalised(criteria.from, criteria.to),
                  QStringLiteral(R"(AND EXISTS (SELECT 1 FROM "Arunpay" u WHERE u."ClientCode" = c."ClientCode" AND %1))")
                      .arg(outstanding),
                  between, dates.from);
    for (const Customer &c : listed) {
        ReportGroup g = statementGroup(c);
        Money sums[3];
        SqlResult r = db.exec(
            QStringLiteral(R"(SELECT u."InvoiceDate", u."Type", u."InvoiceNo", u."ItemTotal", u."Paid",)"
                           R"( COALESCE(u."DiscountAmount", 0) + COALESCE(u."DiscountAmount2", 0) FROM "Arunpay" u)"
                           R"( WHERE u."ClientCode" = ? AND %1 ORDER BY u."InvoiceDate", u."InvoiceNo")")
                .arg(outstanding),
            QVariantList{c.code} << between);
        while (r.next()) {
            const Money total = storedMoney(r.value(3)), paid = storedMoney(r.value(4)), discounts = storedMoney(r.value(5));
            const QString type = r.value(1).toString();
            // An opening invoice of a negative amount is a return.
            const ReportValue description =
                type == u"Opening" ? typeCaption(total.isNegative() ? QStringLiteral("SR") : QStringLiteral("In"))
                                   : typeCaption(type);
            const Money amounts[3] = {total - discounts, paid, total - paid - discounts};
            ReportLine row = m.newLine();
            row.cells = {dateFromIso(r.value(0).toString()), description, r.value(2).toString(),
                         amounts[0], amounts[1], amounts[2]};
            for (int i = 0; i < 3; ++i)
                sums[i] += amounts[i];
            g.rows << row;
        }
        g.footer << sumsLine(m, {{u"InvoiceAmount", sums[0]}, {u"Paid", sums[1]}, {u"Balance", sums[2]}});
        m.groups << g;
    }
    return m;
}

ReportModel customerPayments(Database &db, const StatementCriteria &criteria)
{
    const DateRange dates = DateRange::normalised(criteria.fromDate, criteria.toDate);
    const CodeRange range = CodeRange::normalised(criteria.from, criteria.to);
    ReportModel m = partyReport(db, customerSide(), QStringLiteral("customer-payments"), QStringLiteral("CPaid"),
                                uiKey(u"TDlgClientPayment.Title"), range, dateRangeSuffix(dates));
    m.columns = partyColumns(customerSide())
                << textColumn(QStringLiteral("Contact1"), uiKey(u"TfmParty.Contact1"))
                << textColumn(QStringLiteral("Tel1"), uiKey(u"TfmClient.Tel1"))
                << textColumn(QStringLiteral("JnlNo"), uiKey(u"Report.JournalNo"), 1)
                << dateColumn(QStringLiteral("JnlDate"), uiKey(u"Report.JournalDate"), 1)
                << textColumn(QStringLiteral("ChequeNo"), uiKey(u"Report.ChequeNo"), 1)
                << textColumn(QStringLiteral("Memo"), QString(), 1) << money("Pay", u"Report.Payment", true, 1);

    QVariantList params{dateToIso(dates.from), dateToIso(dates.to)};
    const QString inRange = range.condition(QStringLiteral(R"(j."ClientCode")"), params);
    SqlResult r = db.exec(QStringLiteral(R"(SELECT j."ClientCode", c."EName", c."Contact1", c."Tel1", j."JnlNo",)"
                                         R"( MIN(j."JnlDate"), MIN(j."ChequeNo"), MIN(j."Memo") FROM "ARJNL" j)"
                                         R"( LEFT JOIN "client" c ON c."ClientCode" = j."ClientCode")"
                                         R"( WHERE j."VoucherType" = 'PM' AND j."JnlDate" BETWEEN ? AND ? AND %1)"
                                         R"( GROUP BY j."ClientCode", j."JnlNo" ORDER BY j."ClientCode", j."JnlNo")")
                              .arg(inRange),
                          params);
    const auto totalLine = [&m](const char16_t *captionKey, Money amount) {
        ReportLine line = m.newLine(LineKind::Total);
        m.set(line, u"Memo", Caption{QString::fromUtf16(captionKey)});
        m.set(line, u"Pay", amount);
        line.ruleAbove = Rule::Single;
        return line;
    };
    Money customerTotal, grandTotal;
    while (r.next()) {
        const QString code = r.value(0).toString();
        if (m.groups.isEmpty() || m.groups.back().header.front().text(0) != code) {
            if (!m.groups.isEmpty())
                m.groups.back().footer << totalLine(u"Report.Total", customerTotal);
            ReportLine header = m.newLine(LineKind::Heading);
            for (int c = 0; c < 4; ++c)
                header.cells[c] = r.value(c).toString();
            m.groups << ReportGroup{{header}, {}, {}};
            customerTotal = Money();
        }
        ReportList paid;
        paid.columns = {textColumn(QStringLiteral("InvoiceNo"), uiKey(u"Report.InvoiceNo")),
                        dateColumn(QStringLiteral("InvoiceDate"), uiKey(u"Report.Date")),
                        money("ItemTotal", u"Report.InvoiceAmount", false), money("Paid", u"Report.Paid", false),
                        money("Pay", u"Report.Payment", false)};
        SqlResult lines = db.exec(QStringLiteral(R"(SELECT p."InvoiceNo", u."InvoiceDate", p."ItemTotal", p."Paid", p."Pay")"
                                                 R"( FROM "ARPAID" p JOIN "Arunpay" u ON u."InvoiceNo" = p."InvoiceNo")"
                                                 R"( WHERE p."JnlNo" = ? AND u."ClientCode" = ? ORDER BY p."ItemNo")"),
                                  {r.value(4), code});
        Money subTotal;
        while (lines.next()) {
            const Money pay = storedMoney(lines.value(4));
            subTotal += pay;
            ReportLine line;
            line.cells = {lines.value(0).toString(), dateFromIso(lines.value(1).toString()), storedMoney(lines.value(2)),
                          storedMoney(lines.value(3)), pay};
            paid.lines << line;
        }
        ReportLine sub;
        sub.kind = LineKind::Total;
        sub.cells = {ReportValue(), ReportValue(), ReportValue(), Caption{uiKey(u"Report.SubTotal")}, subTotal};
        paid.lines << sub;
        customerTotal += subTotal;
        grandTotal += subTotal;
        ReportLine row = m.newLine();
        m.set(row, u"JnlNo", r.value(4).toString());
        m.set(row, u"JnlDate", dateFromIso(r.value(5).toString()));
        m.set(row, u"ChequeNo", r.value(6).toString());
        m.set(row, u"Memo", r.value(7).toString());
        row.lists.push_back(paid);
        m.groups.back().rows << row;
    }
    if (!m.groups.isEmpty())
        m.groups.back().footer << totalLine(u"Report.Total", customerTotal);
    ReportLine grand = totalLine(u"Report.GrandTotal", grandTotal);
    grand.ruleBelow = Rule::Double;
    m.summary = grand;
    return m;
}
