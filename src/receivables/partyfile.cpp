/*
 * Builds one static description of each twin's tables, code field, rights function and copied
 * fields, and maps a party kind to the data module's datasets. outstandingItems queries one
 * party's open-item table by code and returns the unsettled items.
 */
#include "receivables/partyfile.h"

#include "books/masterdata.h"
#include "store/database.h"
#include "store/query.h"

namespace {

QStringList customerCopiedFields()
{
    // The order here is the order copyFrom() copies the fields in.
    return {QStringLiteral("EName"),        QStringLiteral("CName"),        QStringLiteral("EAdd1"),
            QStringLiteral("EAdd2"),        QStringLiteral("EAdd3"),        QStringLiteral("ECountry"),
            QStringLiteral("Zip"),          QStringLiteral("Tel1"),         QStringLiteral("DirectLine"),
            QStringLiteral("Fax1"),         QStringLiteral("Contact1"),     QStringLiteral("Memo"),
            QStringLiteral("EMail"),        QStringLiteral("CreditLtd"),    QStringLiteral("PriceCode"),
            QStringLiteral("DiscountRate"), QStringLiteral("PayType"),      QStringLiteral("CurCode"),
            QStringLiteral("PaymentTerm"),  QStringLiteral("BankCode"),     QStringLiteral("IsIssueStatment"),
            QStringLiteral("URL"),          QStringLiteral("Salesman"),     QStringLiteral("Class"),
            QStringLiteral("ShipTo")};
}

QStringList vendorCopiedFields()
{
    // The vendor list is the customer list without Salesman and ShipTo, so a field added to the
    // customer list reaches vendors too.
    QStringList fields = customerCopiedFields();
    fields.removeOne(QStringLiteral("Salesman"));
    fields.removeOne(QStringLiteral("ShipTo"));
    return fields;
}

} // namespace

const PartyFile &partyFile(PartyKind kind)
{
    // Both descriptions are built once, on the first call, and the references handed out stay
    // valid for the rest of the run.
    static const PartyFile customers{PartyKind::Customer, "client.DB", "ClientCode", "aropen.DB", "Arunpay.DB",
                                     21000, CodeSeries{"client.DB", "ClientCode", "A0001", 15},
                                     customerCopiedFields()};
    static const PartyFile vendors{PartyKind::Vendor, "vendor.DB", "VendorCode", "ApOpen.db", "ApUnpay.db",
                                   22000, CodeSeries{"vendor.DB", "VendorCode", "A0001", 15}, vendorCopiedFields()};
    return kind == PartyKind::Customer ? customers : vendors;
}

Dataset &partyDataset(MasterData &md, PartyKind kind)
{
    return kind == PartyKind::Customer ? md.taClient() : md.taVendor();
}

Dataset &openingDataset(MasterData &md, PartyKind kind)
{
    return kind == PartyKind::Customer ? md.taClientOpening() : md.taVendorOpening();
}

Dataset &openItemDataset(MasterData &md, PartyKind kind)
{
    return kind == PartyKind::Customer ? md.taArUnpaid() : md.taApUnpaid();
}

QVector<OutstandingItem> outstandingItems(Database &db, PartyKind kind, const QString &code)
{
    const PartyFile &file = partyFile(kind);
    // Null totals count as 0, so a row missing ForPaid has its whole ForeignItemTotal as its
    // balance.
    const QString balance = QStringLiteral("(COALESCE(%1, 0) - COALESCE(%2, 0))")
                                .arg(Database::quote(QStringLiteral("ForeignItemTotal")),
                                     Database::quote(QStringLiteral("ForPaid")));
    // Money is stored in ten-thousandths: 0.005 is 50 units.
    Query q(db, QStringLiteral("SELECT %1, %2, %3, %4 AS Balance FROM %5 WHERE %6 = :Code AND (%4 > 50 OR %4 < -50) "
                               "ORDER BY %2, %1")
                    .arg(Database::quote(QStringLiteral("InvoiceNo")), Database::quote(QStringLiteral("InvoiceDate")),
                         Database::quote(QStringLiteral("CurCode")), balance,
                         Database::quote(db.table(QString::fromLatin1(file.openItemTable)).sqlName),
                         Database::quote(QString::fromLatin1(file.codeField))));
    q.setParam(QStringLiteral("Code"), code);
    q.open();
    QVector<OutstandingItem> items;
    for (bool more = q.first(); more; more = q.next())
        items.push_back({q.string(u"InvoiceNo"), q.date(u"InvoiceDate"), q.string(u"CurCode"), q.money(u"Balance")});
    return items;
}
