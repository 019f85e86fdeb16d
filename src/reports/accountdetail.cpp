// The account detail report in three statements: the accounts (from the chart or from the
// journal), the opening balances of the range in one GROUP BY, and the lines of the whole range in
// account and date order. A receivable or payable line names its first invoice and the customer or
// vendor of its voucher, found through the voucher journal's key.
#include "reports/accountdetail.h"

#include "base/dates.h"
#include "base/fixedsum.h"
#include "base/languagefile.h"
#include "reports/reportcriteria.h"
#include "reports/reportsources.h"
#include "store/database.h"

#include <QHash>

namespace {

// One listed account: its code and the name shown in the group header; the name is empty when the
// journal holds a code the chart lacks.
struct Account {
    QString code;
    QString name;
};

// Every chart account whose code lies in the range, in code order, whether or not it has lines;
// used when the report does not skip accounts without transactions.
QVector<Account> chartAccounts(Database &db, const CodeRange &accounts)
{
    QVariantList params;
    // condition() returns the SQL for the range and appends its bound values to params, so params
    // must go to exec together with the text it was built for.
    SqlResult r = db.exec(QStringLiteral(R"(SELECT "AccountCode", "AccountName" FROM "acchart" WHERE %1)"
                                         R"( ORDER BY "AccountCode")")
                              .arg(accounts.condition(QStringLiteral(R"("AccountCode")"), params)),
                          params);
    QVector<Account> out;
    while (r.next())
        out.append({r.value(0).toString(), r.value(1).toString()});
    return out;
}

// The accounts that have a journal line in the range.
QVector<Account> journalAccounts(Database &db, const CodeRange &accounts, const PeriodRange &periods)
{
    QVariantList params;
    // The range condition is built first because its placeholders come before the two of BETWEEN
    // in the statement; appending the periods earlier would bind them to the wrong markers.
    const QString inRange = accounts.condition(QStringLiteral(R"(j."AccountCode")"), params);
    params << periods.from << periods.to;
    // The LEFT JOIN keeps codes absent from the chart, and MAX only picks the one joined name out
    // of each group; for such codes that name is null and reads as empty.
    SqlResult r = db.exec(QStringLiteral(R"(SELECT j."AccountCode", MAX(c."AccountName") FROM "Jnl" j)"
                                         R"( LEFT JOIN "acchart" c ON c."AccountCode" = j."AccountCode")"
                                         R"( WHERE %1 AND j."Period" BETWEEN ? AND ?)"
                                         R"( GROUP BY j."AccountCode" ORDER BY j."AccountCode")")
                              .arg(inRange),
                          params);
    QVector<Account> out;
    while (r.next())
        out.append({r.value(0).toString(), r.value(1).toString()});
    return out;
}

// The sum of each account's period movements before the range (the opening row "00" included).
QHash<QString, Money> openingBalances(Database &db, const CodeRange &accounts, const PeriodRange &periods)
{
    QVariantList params;
    const QString inRange = accounts.condition(QStringLiteral(R"("AccountCode")"), params);
    params << periods.from;
    // Every period before the first one of the range counts, with Period compared as text; an
    // account with no earlier balance row gets no entry.
    SqlResult r = db.exec(QStringLiteral(R"(SELECT "AccountCode", SUM("CurrentBal") FROM "ACBal")"
                                         R"( WHERE %1 AND "Period" < ? GROUP BY "AccountCode")")
                              .arg(inRange),
                          params);
    QHash<QString, Money> out;
    while (r.next())
        out.insert(r.value(0).toString(), storedMoney(r.value(1)));
    return out;
}

// The first receivable or payable journal row of the line's voucher, in that journal's key order.
QString firstBillOf(const QString &journal)
{
    // The subquery refers to j, so it is only valid inside the FROM "Jnl" j of journalLines; a
    // voucher without rows in that journal yields null, read as an empty invoice.
    return QStringLiteral(R"((SELECT a."BillNo" FROM "%1" a WHERE a."JnlNo" = j."JnlNo" ORDER BY a."BillNo" LIMIT 1))")
        .arg(journal);
}

QString firstPartyOf(const QString &journal, const QString &partyTable, const QString &codeField)
{
    // The text is the code, two blanks and the name; COALESCE keeps a missing name or code from
    // turning the whole concatenation null.
    return QStringLiteral(R"((SELECT COALESCE(a."%3", '') || '  ' || COALESCE(p."EName", '') FROM "%1" a)"
                          R"( LEFT JOIN "%2" p ON p."%3" = a."%3" WHERE a."JnlNo" = j."JnlNo" ORDER BY a."BillNo" LIMIT 1))")
        .arg(journal, partyTable, codeField);
}

// A transfer voucher line on a control account carries its own invoice and customer or vendor.
const char *const transferLineInvoice =
    R"((SELECT g."InvoiceNo" FROM "glitem" g WHERE g."VoucherNo" = j."JnlNo" AND g."ItemNo" = j."ItemNo"))";
// A glitem line with neither a customer nor a vendor code matches no WHEN, so the party comes back
// null and prints empty.
const char *const transferLineParty =
    R"((SELECT CASE WHEN COALESCE(g."ClientCode", '') <> '' THEN g."ClientCode" || '  ' || COALESCE(c."EName", ''))"
    R"( WHEN COALESCE(g."VendorCode", '') <> '' THEN g."VendorCode" || '  ' || COALESCE(v."EName", '') END)"
    R"( FROM "glitem" g LEFT JOIN "client" c ON c."ClientCode" = g."ClientCode")"
    R"( LEFT JOIN "vendor" v ON v."VendorCode" = g."VendorCode")"
    R"( WHERE g."VoucherNo" = j."JnlNo" AND g."ItemNo" = j."ItemNo"))";

// The journal lines of the range in account, date, voucher and item order; columns: account,
// date, voucher, Dr, Cr, remark, invoice, party.
SqlResult journalLines(Database &db, const CodeRange &accounts, const PeriodRange &periods)
{
    QVariantList params;
    const QString inRange = accounts.condition(QStringLiteral(R"(j."AccountCode")"), params);
    params << periods.from << periods.to;
    // The seven arguments fill %1 to %7 in order: the AR and AP invoice subqueries, the AR and AP
    // party subqueries, the account range, then the transfer line invoice and party. Any other
    // voucher type matches no WHEN and yields null in both columns.
    return db.exec(
        QStringLiteral(R"(SELECT j."AccountCode", j."JnlDate", j."JnlNo", j."Dr", j."Cr", j."Remark",)"
                       R"( CASE j."VoucherType" WHEN 'AR' THEN %1 WHEN 'AP' THEN %2 WHEN 'Gl' THEN %6 END,)"
                       R"( CASE j."VoucherType" WHEN 'AR' THEN %3 WHEN 'AP' THEN %4 WHEN 'Gl' THEN %7 END)"
                       R"( FROM "Jnl" j WHERE %5 AND j."Period" BETWEEN ? AND ?)"
                       R"( ORDER BY j."AccountCode", j."JnlDate", j."JnlNo", j."ItemNo")")
            .arg(firstBillOf(QStringLiteral("ARJNL")), firstBillOf(QStringLiteral("ApJnl")),
                 firstPartyOf(QStringLiteral("ARJNL"), QStringLiteral("client"), QStringLiteral("ClientCode")),
                 firstPartyOf(QStringLiteral("ApJnl"), QStringLiteral("vendor"), QStringLiteral("VendorCode")), inRange,
                 QLatin1String(transferLineInvoice), QLatin1String(transferLineParty)),
        params);
}

} // namespace

ReportModel accountDetail(Database &db, const AccountDetailCriteria &criteria)
{
    const CodeRange accounts = CodeRange::normalised(criteria.fromAccount, criteria.toAccount);
    const PeriodRange periods = PeriodRange::normalised(db, criteria.fromPeriod, criteria.toPeriod);
    const CompanyHeading company = companyHeading(db);

    ReportModel m;
    m.name = QStringLiteral("account-detail");
    m.templateName = QStringLiteral("GlTrans");
    m.exportName = QStringLiteral("ACDetail");
    m.title = {uiKey(u"TDlgACDetail.Title")};
    m.company = company.name;
    // The text starts as "; " plus the period range, and the account range is put in front of it
    // when there is one.
    HeaderField printRange{{uiKey(u"Report.PrintRange")}, QStringLiteral("; ") + periods.from + QStringLiteral(" - ") + periods.to};
    // Without an account range the heading says so in words rather than printing a bare " - ".
    if (accounts.from.isEmpty() && accounts.to.isEmpty())
        printRange.words = {uiKey(u"Report.AllAccounts")};
    else
        printRange.text.prepend(accounts.text());
    m.fields << printRange << HeaderField{{uiKey(u"Report.Currency")}, company.currency};
    m.columns = {textColumn(QStringLiteral("AccountCode"), uiKey(u"Report.AccountCode")),
                 textColumn(QStringLiteral("AccountName"), uiKey(u"Report.AccountName")),
                 dateColumn(QStringLiteral("JnlDate"), uiKey(u"Report.Date"), 1),
                 textColumn(QStringLiteral("JnlNo"), uiKey(u"Report.JournalNo"), 1),
                 textColumn(QStringLiteral("InvoiceNo"), uiKey(u"Report.InvoiceNo"), 1),
                 moneyColumn(QStringLiteral("Dr"), {Caption{uiKey(u"Report.Debit")}}, true, 1),
                 moneyColumn(QStringLiteral("Cr"), {Caption{uiKey(u"Report.Credit")}}, true, 1),
                 moneyColumn(QStringLiteral("Balance"), {Caption{uiKey(u"Report.Balance")}}, false, 1),
                 textColumn(QStringLiteral("Remark"), {}, 2),
                 textColumn(QStringLiteral("Party"), {}, 3)};
    m.columns[m.column(u"Balance")].runningBalance = true;

    // Skipping accounts without transactions lists only codes with journal lines in the range,
    // which may include codes missing from the chart; otherwise every chart account in the range
    // gets a group, even an empty one.
    const QVector<Account> listed = criteria.skipNoTransaction ? journalAccounts(db, accounts, periods)
                                                               : chartAccounts(db, accounts);
    const QHash<QString, Money> openings = openingBalances(db, accounts, periods);

    struct Running {
        FixedSum balance;
        Money debit;
        Money credit;
    };
    QHash<QString, int> groupOf;
    // running is indexed like m.groups: m.groups.size() before each append is the index of the
    // group being added, so both grow by one per listed account.
    QVector<Running> running(listed.size());
    for (const Account &account : listed) {
        // QHash::value gives a default Money for an account with no earlier balance rows.
        const Money opening = openings.value(account.code);
        ReportLine header = m.newLine(LineKind::Heading);
        m.set(header, u"AccountCode", account.code);
        m.set(header, u"AccountName", account.name);
        m.set(header, u"Balance", opening);
        running[m.groups.size()].balance.add(opening);
        groupOf.insert(account.code, int(m.groups.size()));
        m.groups << ReportGroup{{header}, {}, {}};
    }

    // Lines of accounts the report does not list (not in the chart) are left out.
    SqlResult lines = journalLines(db, accounts, periods);
    while (lines.next()) {
        const auto g = groupOf.constFind(lines.value(0).toString());
        // A line whose account has no group, such as a code missing from the chart while the chart
        // supplies the list, is dropped, and its amounts reach neither the balance nor the totals.
        if (g == groupOf.cend())
            continue;
        Running &r = running[*g];
        const Money dr = storedMoney(lines.value(3));
        const Money cr = storedMoney(lines.value(4));
        // The balance starts at the opening the header prints, then Dr is added and Cr subtracted
        // in a FixedSum: an opening of 100 with a line of Dr 50 and Cr 20 shows 130 on that line
        // and carries 130 to the next.
        r.balance.add(dr);
        r.balance.add(-cr);
        r.debit += dr;
        r.credit += cr;
        ReportLine row = m.newLine();
        // The cells follow m.columns; code and name stay empty because only the header prints
        // them, and query columns 6 and 7 are the invoice and the party.
        row.cells = {{},
                     {},
                     dateFromIso(lines.value(1).toString()),
                     lines.value(2).toString(),
                     lines.value(6).toString(),
                     dr,
                     cr,
                     r.balance.total(),
                     lines.value(5).toString(),
                     lines.value(7).toString()};
        m.groups[*g].rows << row;
    }

    // Each group gets a footer, even one with no lines, where both sums stay at their default
    // value; the footer carries no closing balance.
    for (int g = 0; g < m.groups.size(); ++g) {
        ReportLine footer = m.newLine(LineKind::Total);
        m.set(footer, u"Dr", running[g].debit);
        m.set(footer, u"Cr", running[g].credit);
        footer.ruleAbove = Rule::Single;
        m.groups[g].footer << footer;
    }
    return m;
}
