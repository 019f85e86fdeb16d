#include "receivables/openinvoicechoices.h"

#include "books/masterdata.h"
#include "store/database.h"
#include "store/dataset.h"
#include "store/query.h"

#include <QHash>

namespace {

Money moneyOf(const QVariant &v)
{
    return v.isNull() || !v.isValid() ? Money() : v.value<Money>();
}

QHash<QString, QString> partyNames(Database &db, PartyKind kind)
{
    const PartyFile &file = partyFile(kind);
    Query q(db, QStringLiteral("SELECT %1, %2 FROM %3")
                    .arg(Database::quote(QString::fromLatin1(file.codeField)), Database::quote(QStringLiteral("EName")),
                         Database::quote(db.table(QString::fromLatin1(file.table)).sqlName)));
    q.open();
    QHash<QString, QString> names;
    for (bool more = q.first(); more; more = q.next())
        names.insert(q.string(QString::fromLatin1(file.codeField)), q.string(u"EName"));
    return names;
}

} // namespace

LineRole paymentRole(PartyKind kind)
{
    return kind == PartyKind::Customer ? LineRole::CustomerPayment : LineRole::VendorPayment;
}

QVector<OpenInvoiceChoice> openInvoiceChoices(MasterData &md, PartyKind kind)
{
    Dataset &items = openItemDataset(md, kind);
    const TableDef &t = items.table();
    const int number = t.fieldIndex(QStringLiteral("InvoiceNo")), date = t.fieldIndex(QStringLiteral("InvoiceDate")),
              party = t.fieldIndex(QString::fromLatin1(partyFile(kind).codeField)),
              total = t.fieldIndex(QStringLiteral("ItemTotal")), paid = t.fieldIndex(QStringLiteral("Paid"));
    const QHash<QString, QString> names = partyNames(md.database(), kind);
    const Money settled = Money::fromUnits(50); // 0.005
    QVector<OpenInvoiceChoice> choices;
    for (const Dataset::ViewRow &r : items.viewRows(1000000)) {
        OpenInvoiceChoice c{r.values[number].toString(), r.values[date].toDate(), r.values[party].toString(), {},
                            moneyOf(r.values[total]), moneyOf(r.values[paid])};
        if (c.balance() <= settled)
            continue;
        c.partyName = names.value(c.party);
        choices << c;
    }
    return choices;
}

std::optional<OpenItemRules::OpenInvoice> invoiceForPayment(MasterData &md, PartyKind kind, const QString &invoiceNo)
{
    // A line posted as a payment has its payment line: what it paid, and of which invoice.
    Dataset &line = md.taGLItem();
    Dataset &payments = kind == PartyKind::Customer ? md.taArPaidItem() : md.taApPaidItem();
    RememberedLine own;
    if (line.state() == DatasetState::Edit && payments.findKey({line.string(u"VoucherNo"), line.number(u"ItemNo")})) {
        const Money pay = payments.money(u"Pay");
        const bool customer = kind == PartyKind::Customer;
        own = {true,
               line.string(u"AccountCode"),
               customer ? Money() : pay,
               customer ? pay : Money(),
               line.string(u"Period"),
               line.string(u"ClientCode"),
               line.string(u"VendorCode"),
               payments.string(u"InvoiceNo")};
    }
    return md.openItemRules().openInvoice(paymentRole(kind), invoiceNo, own);
}
