#include "ledger/voucherlist.h"

#include "store/database.h"
#include "store/fieldvalue.h"

namespace {

QString column(const TableDef &t, QStringView field)
{
    return Database::quote(t.field(field).name);
}

} // namespace

QList<VoucherSummary> voucherSummaries(Database &db, VoucherKind kind)
{
    const VoucherLayout &layout = voucherLayout(kind);
    const TableDef &t = db.table(layout.headerTable);
    const bool transfer = kind == VoucherKind::Transfer;
    const QStringList fields = transfer
        ? QStringList{layout.numberField, layout.dateField, QStringLiteral("Period"), QStringLiteral("Ref"),
                      QStringLiteral("TotalDr"), QStringLiteral("TotalCr"), QStringLiteral("Memo")}
        : QStringList{layout.numberField, layout.dateField, QStringLiteral("Period"), QStringLiteral("ChequeNo"),
                      QStringLiteral("Dr"), QStringLiteral("Cr"), QStringLiteral("Remark"), QStringLiteral("AccountCode")};
    QStringList columns;
    for (const QString &f : fields)
        columns << column(t, f);
    SqlResult q = db.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                              .arg(columns.join(u','), Database::quote(t.sqlName), column(t, layout.numberField)));
    const auto value = [&](int i) { return fieldvalue::fromStored(t.field(fields[i]), q.value(i)); };
    QList<VoucherSummary> out;
    while (q.next()) {
        VoucherSummary s{value(0).toString(), value(1).toDate(), value(2).toString(), value(3).toString(), {},
                         value(4).value<Money>(), value(5).value<Money>(), value(6).toString()};
        if (!transfer)
            s.account = value(7).toString();
        out << s;
    }
    return out;
}

QList<AccountChoice> accountChoices(Database &db, bool banksOnly)
{
    const TableDef &t = db.table(QStringLiteral("acchart.db"));
    const QString bank = column(t, u"Bank");
    SqlResult q = db.exec(QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY %1")
                              .arg(column(t, u"AccountCode"), column(t, u"AccountName"), bank, Database::quote(t.sqlName)));
    QList<AccountChoice> out;
    while (q.next()) {
        if (banksOnly && !fieldvalue::fromStored(t.field(u"Bank"), q.value(2)).toBool())
            continue;
        out << AccountChoice{q.value(0).toString(), q.value(1).toString()};
    }
    return out;
}
