// The voucher print model, read from the voucher head and line tables of each kind.
#include "reports/voucherprint.h"

#include "base/languagefile.h"
#include "reports/reportsources.h"
#include "store/database.h"

namespace {

const QString VoucherMoneyFormat = QStringLiteral("###,##0.00");

// The report's names, title and document name per kind; the tables and fields come from the
// voucher layout.
struct VoucherReport {
    const char *name;
    const char *templateName;
    const char16_t *titleKey;
    const char16_t *documentKey;
};

VoucherReport reportOf(VoucherKind kind)
{
    switch (kind) {
    case VoucherKind::Income:
        return {"income-voucher", "IVoucher", u"VoucherPrint.IncomeTitle", u"VoucherPrint.IncomeDocument"};
    case VoucherKind::Expense:
        return {"expense-voucher", "EVoucher", u"VoucherPrint.ExpenseTitle", u"VoucherPrint.ExpenseDocument"};
    case VoucherKind::Transfer: break;
    }
    return {"transfer-voucher", "Voucher", u"VoucherPrint.Title", u"VoucherPrint.TransferDocument"};
}

// "gl.db" is the table "gl".
QString tableName(const QString &file)
{
    return file.section(u'.', 0, 0);
}

ReportColumn voucherMoneyColumn(const QString &name, const QString &captionKey)
{
    ReportColumn c = moneyColumn(name, {Caption{captionKey}}, true);
    c.format = VoucherMoneyFormat;
    return c;
}

// The letterhead under the company name: the address lines, telephone and fax.
void addLetterhead(Database &db, ReportModel &m)
{
    SqlResult r = db.exec(QStringLiteral(R"(SELECT "EName", "EAdd1", "EAdd2", "EAdd3", "TeleNo", "FaxNo")"
                                         R"( FROM "company" LIMIT 1)"));
    if (!r.next())
        return;
    m.company = r.value(0).toString();
    for (int i = 1; i <= 3; ++i)
        if (const QString address = r.value(i).toString(); !address.isEmpty())
            m.fields << HeaderField{{}, address};
    m.fields << HeaderField{{uiKey(u"VoucherPrint.Tel")}, r.value(4).toString()}
             << HeaderField{{uiKey(u"VoucherPrint.Fax")}, r.value(5).toString()};
}

} // namespace

ReportModel voucherPrint(Database &db, const VoucherPrintCriteria &criteria)
{
    const VoucherReport t = reportOf(criteria.kind);
    const VoucherLayout &v = voucherLayout(criteria.kind);
    QString from = criteria.fromVoucher.trimmed();
    QString to = criteria.toVoucher.trimmed();
    // A null text would bind as NULL, which no number is greater than.
    if (from.isEmpty())
        from = QStringLiteral("");
    if (to.isEmpty())
        to = QString(20, u'z');
    if (from > to)
        std::swap(from, to);

    ReportModel m;
    m.name = QString::fromLatin1(t.name);
    m.templateName = QString::fromLatin1(t.templateName);
    m.exportName = m.templateName;
    m.title = {QString::fromUtf16(t.titleKey)};
    m.documentName = {QString::fromUtf16(t.documentKey)};
    addLetterhead(db, m);
    m.columns = {textColumn(QStringLiteral("AccountCode"), uiKey(u"Report.AccountCode")),
                 textColumn(QStringLiteral("AccountName"), uiKey(u"Report.AccountName")),
                 voucherMoneyColumn(QStringLiteral("Dr"), uiKey(u"Report.Debit")),
                 voucherMoneyColumn(QStringLiteral("Cr"), uiKey(u"Report.Credit")),
                 textColumn(QStringLiteral("Remark"), uiKey(u"VoucherPrint.Remark"))};

    const bool transfer = criteria.kind == VoucherKind::Transfer;
    // Transfer vouchers carry their totals and memo; income and expense vouchers their bank line.
    const QString headColumns = transfer ? QStringLiteral(R"(h."Memo", h."TotalDr", h."TotalCr", '', '', '')")
                                         : QStringLiteral(R"('', h."Dr", h."Cr", h."ChequeNo", h."AccountCode",)"
                                                          R"( c."AccountName", h."Remark")");
    const QString bankJoin = transfer ? QString()
                                      : QStringLiteral(R"( LEFT JOIN "acchart" c ON c."AccountCode" = h."AccountCode")");
    SqlResult heads = db.exec(QStringLiteral(R"(SELECT h."%1", h."%2", %3 FROM "%4" h%5)"
                                             R"( WHERE h."%1" >= ? AND h."%1" <= ? ORDER BY h."%1")")
                                  .arg(v.numberField, v.dateField, headColumns, tableName(v.headerTable), bankJoin),
                              {from, to});
    const QString lineAmounts = criteria.kind == VoucherKind::Income    ? QStringLiteral(R"(NULL, i."Cr")")
                                : criteria.kind == VoucherKind::Expense ? QStringLiteral(R"(i."Dr", NULL)")
                                                                        : QStringLiteral(R"(i."Dr", i."Cr")");
    const QString linesSql = QStringLiteral(R"(SELECT i."AccountCode", c."AccountName", %1, i."Remark" FROM "%2" i)"
                                            R"( LEFT JOIN "acchart" c ON c."AccountCode" = i."AccountCode")"
                                            R"( WHERE i."%3" = ? ORDER BY i."ItemNo")")
                                 .arg(lineAmounts, tableName(v.lineTable), v.numberField);
    while (heads.next()) {
        ReportGroup group;
        group.newPage = true;
        ReportLine head = m.newLine(LineKind::Heading);
        m.set(head, u"AccountCode", Caption{uiKey(u"VoucherPrint.VoucherNo")});
        m.set(head, u"AccountName", heads.value(0).toString());
        m.set(head, u"Dr", Caption{uiKey(u"VoucherPrint.Date")});
        m.set(head, u"Cr", heads.value(1).toDate());
        group.header << head;
        if (!transfer) {
            ReportLine bank = m.newLine(LineKind::Heading);
            bank.blankWhenZero = true;
            m.set(bank, u"AccountCode", heads.value(6).toString());
            m.set(bank, u"AccountName", heads.value(7).toString());
            const int amount = criteria.kind == VoucherKind::Income ? 3 : 4;
            m.set(bank, criteria.kind == VoucherKind::Income ? u"Dr" : u"Cr", storedMoney(heads.value(amount)));
            m.set(bank, u"Remark", heads.value(8).toString());
            group.header << bank;
        }

        SqlResult lines = db.exec(linesSql, {heads.value(0)});
        while (lines.next()) {
            ReportLine line = m.newLine();
            line.cells = {lines.value(0).toString(), lines.value(1).toString(),
                          lines.value(2).isNull() ? ReportValue() : ReportValue(storedMoney(lines.value(2))),
                          lines.value(3).isNull() ? ReportValue() : ReportValue(storedMoney(lines.value(3))),
                          lines.value(4).toString()};
            group.rows << line;
        }

        ReportLine totals = m.newLine(LineKind::Total);
        totals.ruleAbove = Rule::Single;
        totals.ruleBelow = Rule::Single;
        if (transfer) {
            m.set(totals, u"AccountName", heads.value(2).toString());
        } else {
            m.set(totals, u"AccountCode", Caption{uiKey(u"VoucherPrint.ChequeNo")});
            m.set(totals, u"AccountName", heads.value(5).toString());
        }
        m.set(totals, u"Dr", storedMoney(heads.value(3)));
        m.set(totals, u"Cr", storedMoney(heads.value(4)));
        group.footer << totals;
        m.groups << group;
    }
    return m;
}
