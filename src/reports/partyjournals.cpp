// Receivable and payable journals and voucher lists.
#include "reports/partyjournals.h"

#include "base/dates.h"
#include "base/languagefile.h"
#include "reports/partyreport.h"
#include "reports/reportsources.h"
#include "store/database.h"

namespace {

ReportColumn money(const char *name, const char16_t *captionKey, bool blankWhenZero, int line = 0)
{
    return moneyColumn(QString::fromLatin1(name), {Caption{QString::fromUtf16(captionKey)}}, blankWhenZero, line);
}

ReportModel journal(Database &db, const PartySide &side, const PartyJournalCriteria &criteria)
{
    const bool customers = side.kind == PayeeKind::Customer;
    const CodeRange range = CodeRange::normalised(criteria.from, criteria.to);
    const DateRange dates = DateRange::normalised(criteria.fromDate, criteria.toDate);
    ReportModel m = partyReport(db, side, customers ? QStringLiteral("ar-journal") : QStringLiteral("ap-journal"),
                                customers ? QStringLiteral("ArJnl") : QStringLiteral("ApJnl"),
                                customers ? uiKey(u"TDlgARJournal.Title") : uiKey(u"TDlgApJournal.Title"), range,
                                dateRangeSuffix(dates));
    m.columns = partyColumns(side) << dateColumn(QStringLiteral("JnlDate"), uiKey(u"Report.Date"), 1)
                                   << textColumn(QStringLiteral("BillNo"), uiKey(u"Report.BillNo"), 1)
                                   << textColumn(QStringLiteral("JnlNo"), uiKey(u"Report.JnlNo"), 1)
                                   << money("TotalDr", u"Report.Debit", true, 1) << money("TotalCr", u"Report.Credit", true, 1)
                                   << money("Balance", u"Report.Balance", false, 1);
    m.columns[m.column(u"Balance")].runningBalance = true;

    const QString from = dateToIso(dates.from), to = dateToIso(dates.to);
    // A vendor's opening balance is what is owed to it: against the debit-positive journal it counts negative.
    QVariantList params{from};
    const QString inRange = range.condition(QStringLiteral(R"(p."%1")").arg(side.code), params);
    QString only;
    if (criteria.skipEmpty) {
        only = QStringLiteral(R"( AND EXISTS (SELECT 1 FROM "%1" j WHERE j."%2" = p."%2" AND j."JnlDate" BETWEEN ? AND ?))")
                   .arg(side.journal, side.code);
        params << from << to;
    }
    SqlResult parties = db.exec(
        QStringLiteral(R"(SELECT p."%1", p."EName", %2 COALESCE(p."OpeningBal", 0) + COALESCE((SELECT)"
                       R"( SUM(j."TotalDr" - j."TotalCr") FROM "%3" j WHERE j."%1" = p."%1" AND j."JnlDate" < ?), 0))"
                       R"( FROM "%4" p WHERE %5%6 ORDER BY p."%1")")
            .arg(side.code, customers ? QString() : QStringLiteral("-"), side.journal, side.parties, inRange, only),
        params);
    Money totalDr, totalCr;
    while (parties.next()) {
        const QString code = parties.value(0).toString();
        Money balance = storedMoney(parties.value(2));
        ReportGroup g;
        ReportLine header = m.newLine(LineKind::Heading);
        header.cells[0] = code;
        header.cells[1] = parties.value(1).toString();
        m.set(header, u"Balance", balance);
        g.header << header;
        Money dr, cr;
        SqlResult rows = db.exec(QStringLiteral(R"(SELECT "JnlDate", "BillNo", "JnlNo", "TotalDr", "TotalCr" FROM "%1")"
                                                R"( WHERE "%2" = ? AND "JnlDate" BETWEEN ? AND ?)"
                                                R"( AND (COALESCE("TotalDr", 0) <> 0 OR COALESCE("TotalCr", 0) <> 0))"
                                                R"( ORDER BY "JnlDate", "JnlNo")")
                                     .arg(side.journal, side.code),
                                 {code, from, to});
        while (rows.next()) {
            const Money d = storedMoney(rows.value(3)), c = storedMoney(rows.value(4));
            balance += d - c;
            dr += d;
            cr += c;
            ReportLine row = m.newLine();
            m.set(row, u"JnlDate", dateFromIso(rows.value(0).toString()));
            m.set(row, u"BillNo", rows.value(1).toString());
            m.set(row, u"JnlNo", rows.value(2).toString());
            m.set(row, u"TotalDr", d);
            m.set(row, u"TotalCr", c);
            m.set(row, u"Balance", balance);
            g.rows << row;
        }
        ReportLine footer = m.newLine(LineKind::Total);
        m.set(footer, u"TotalDr", dr);
        m.set(footer, u"TotalCr", cr);
        footer.ruleAbove = Rule::Single;
        g.footer << footer;
        totalDr += dr;
        totalCr += cr;
        m.groups << g;
    }
    ReportLine summary = m.newLine(LineKind::Total);
    m.set(summary, u"TotalDr", totalDr);
    m.set(summary, u"TotalCr", totalCr);
    summary.ruleAbove = Rule::Single;
    summary.ruleBelow = Rule::Double;
    m.summary = summary;
    return m;
}

ReportModel voucherList(Database &db, const PartySide &side, const JournalVoucherCriteria &criteria)
{
    const bool customers = side.kind == PayeeKind::Customer;
    QString from = criteria.fromJournal.trimmed(), to = criteria.toJournal.trimmed();
    if (from.isEmpty())
        from = QStringLiteral(""); // a null text would bind as NULL
    if (to.isEmpty())
        to = QString(20, u'z');
    if (from > to)
        std::swap(from, to);
    ReportModel m;
    m.name = customers ? QStringLiteral("ar-voucher") : QStringLiteral("ap-voucher");
    m.templateName = customers ? QStringLiteral("ARVouch") : QStringLiteral("ApVouch");
    m.title = {uiKey(u"Report.Voucher")};
    m.company = companyHeading(db).name;
    m.columns = {textColumn(QStringLiteral("AccountCode"), uiKey(u"Report.AccountCode")),
                 textColumn(QStringLiteral("AccountName"), uiKey(u"Report.AccountName")),
                 money("Dr", u"Report.Debit", true), money("Cr", u"Report.Credit", true)};
    // One page per journal number: a voucher with several rows (one per invoice it raised or
    // paid) prints its ledger lines once under all its invoice numbers. The rows a transfer
    // voucher writes carry no memo of their own: its remark is the voucher's memo.
    SqlResult heads = db.exec(
        QStringLiteral(R"(SELECT j."JnlNo", MIN(j."%1"), MIN(p."EName"), MIN(j."JnlDate"),)"
                       R"( COALESCE(MIN(NULLIF(j."Memo", '')), MIN(g."Memo")),)"
                       R"( GROUP_CONCAT(j."BillNo", ', '), MIN(j."ChequeNo"), MIN(i."InvoiceMemo") FROM "%2" j)"
                       R"( LEFT JOIN "%3" p ON p."%1" = j."%1" LEFT JOIN "%4" i ON i."InvoiceNo" = j."BillNo")"
                       R"( LEFT JOIN "gl" g ON g."VoucherNo" = j."JnlNo")"
                       R"( WHERE j."JnlNo" >= ? AND j."JnlNo" <= ? GROUP BY j."JnlNo" ORDER BY j."JnlNo")")
            .arg(side.code, side.journal, side.parties, side.invoices),
        {from, to});
    const auto field = [&m](const char16_t *labelKey, ReportValue value) {
        ReportLine l = m.newLine(LineKind::Heading);
        l.cells[0] = Caption{QString::fromUtf16(labelKey)};
        l.cells[1] = std::move(value);
        return l;
    };
    while (heads.next()) {
        ReportGroup g;
        g.newPage = true;
        g.header << field(customers ? u"Report.CustomerCodeLabel" : u"Report.VendorCodeLabel", heads.value(1).toString())
                 << field(customers ? u"Report.CustomerNameLabel" : u"Report.VendorNameLabel", heads.value(2).toString())
                 << field(u"Report.NoLabel", heads.value(0).toString())
                 << field(u"Report.DateLabel", dateFromIso(heads.value(3).toString()))
                 << field(u"Report.RemarkLabel", heads.value(4).toString())
                 << field(u"Report.InvoiceNoLabel", heads.value(5).toString());
        g.header.back().ruleBelow = Rule::Single;
        g.aboveHeadings = int(g.header.size()); // the page header of the voucher, over its lines
        Money dr, cr;
        SqlResult lines = db.exec(QStringLiteral(R"(SELECT j."AccountCode", c."AccountName", j."Dr", j."Cr" FROM "Jnl" j)"
                                                 R"( LEFT JOIN "acchart" c ON c."AccountCode" = j."AccountCode")"
                                                 R"( WHERE j."JnlNo" = ? ORDER BY j."ItemNo")"),
                                  {heads.value(0)});
        while (lines.next()) {
            const Money d = storedMoney(lines.value(2)), c = storedMoney(lines.value(3));
            dr += d;
            cr += c;
            ReportLine row = m.newLine();
            row.cells = {lines.value(0).toString(), lines.value(1).toString(), d, c};
            g.rows << row;
        }
        if (const QString memo = heads.value(7).toString(); !memo.isEmpty()) {
            ReportLine l = m.newLine(LineKind::Heading);
            l.cells[1] = memo;
            g.footer << l;
        }
        ReportLine totals = field(u"Report.ChequeNoLabel", heads.value(6).toString());
        totals.kind = LineKind::Total;
        m.set(totals, u"Dr", dr);
        m.set(totals, u"Cr", cr);
        totals.ruleAbove = Rule::Single;
        g.footer << totals;
        m.groups << g;
    }
    return m;
}

} // namespace

ReportModel arJournal(Database &db, const PartyJournalCriteria &criteria)
{
    return journal(db, customerSide(), criteria);
}

ReportModel apJournal(Database &db, const PartyJournalCriteria &criteria)
{
    return journal(db, vendorSide(), criteria);
}

ReportModel arVoucherList(Database &db, const JournalVoucherCriteria &criteria)
{
    return voucherList(db, customerSide(), criteria);
}

ReportModel apVoucherList(Database &db, const JournalVoucherCriteria &criteria)
{
    return voucherList(db, vendorSide(), criteria);
}

QVector<PartyChoice> journalChoices(Database &db, PayeeKind kind)
{
    const PartySide &side = kind == PayeeKind::Vendor ? vendorSide() : customerSide();
    SqlResult r = db.exec(QStringLiteral(R"(SELECT "JnlNo", MIN("JnlDate"), MIN("%1"), MIN("ChequeNo"), MIN("BillNo"))"
                                         R"( FROM "%2" GROUP BY "JnlNo" ORDER BY "JnlNo")")
                              .arg(side.code, side.journal));
    QVector<PartyChoice> out;
    while (r.next())
        out.append({r.value(0).toString(), QStringList{shortDate(dateFromIso(r.value(1).toString())), r.value(2).toString(),
                                                       r.value(3).toString(), r.value(4).toString()}
                                               .join(QStringLiteral("  "))});
    return out;
}
