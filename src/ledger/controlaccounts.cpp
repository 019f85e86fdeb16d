#include "ledger/controlaccounts.h"

#include "store/database.h"
#include "store/dataset.h"
#include "books/masterdata.h"

#include <stdexcept>

namespace controlaccounts {

namespace {

Assignment control(const char *field, const char *code)
{
    return {QString::fromLatin1(field), QString::fromLatin1(code)};
}

bool inChart(Database &db, const QString &code)
{
    return db.exec(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                       .arg(Database::quote(db.table(u"acchart.db").sqlName), Database::quote(QStringLiteral("AccountCode"))),
                   {code})
        .next();
}

} // namespace

const QList<Assignment> &defaults()
{
    static const QList<Assignment> fields{
        control("Sale", "4000"),           control("SaleDiscount", "4006"),    control("SaleDeposit", "1050"),
        control("RemarkSale", "4200"),     control("SalesReturn", "4005"),     control("SalesTax", "2600"),
        control("AR", "1500"),             control("Purchase", "5010"),        control("PurchaseDeposit", "1030"),
        control("PurchaseDiscount", "5030"), control("RemarkPurchase", "5020"), control("PurchaseReturn", "5120"),
        control("PurchaseTax", "1510"),    control("AP", "2000"),              control("RetainedEarning", "3800"),
        control("StockClosing1", "1700"),  control("Costing1", "1710"),        control("Exchange", "4300"),
        control("BankReceipt", "1025"),    control("BankPay", "1020"),
    };
    return fields;
}

QString fieldName(const QString &name)
{
    for (const Assignment &a : defaults())
        if (a.field.compare(name, Qt::CaseInsensitive) == 0)
            return a.field;
    return {};
}

QList<Assignment> read(Database &db)
{
    Dataset record(db, u"AcDef.db");
    record.open();
    const bool stored = record.first();
    QList<Assignment> codes;
    for (const Assignment &a : defaults())
        codes.append({a.field, stored ? record.string(a.field) : QString()});
    return codes;
}

bool write(MasterData &md, const QList<Assignment> &codes)
{
    for (const Assignment &a : codes) {
        if (fieldName(a.field).isEmpty())
            throw std::invalid_argument(QStringLiteral("%1 is not a control account").arg(a.field).toStdString());
        if (!a.code.isEmpty() && !inChart(md.database(), a.code))
            throw std::invalid_argument(QStringLiteral("There is no account %1 in the chart").arg(a.code).toStdString());
    }
    Dataset &record = md.taAcDef();
    try {
        if (record.first())
            record.edit();
        else
            record.append();
        for (const Assignment &a : codes)
            record.setValue(fieldName(a.field), a.code);
        record.post();
    } catch (const AbortOperation &) {
        record.cancel();
        return false;
    } catch (...) {
        record.cancel();
        throw;
    }
    return true;
}

} // namespace controlaccounts
