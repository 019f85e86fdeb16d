#include "maintenance/emptybooks.h"

#include "books/recordstamp.h"
#include "maintenance/safetycopy.h"
#include "store/database.h"
#include "store/fieldvalue.h"
#include "store/prompter.h"
#include "store/session.h"

#include <QStringList>

namespace {

// The transactions of both products, in the order they are removed.
const QStringList transactionTables = QStringLiteral(
    "Invoice.db InvItem.db Purchase.db PurItem.db StockJnl.db StockAdj.db LastPric.db "
    "VLastPri.db SR.db SRItem.db VR.db VRItem.db ArPaid.db ApPaid.db DN.db DNItem.db So.db "
    "SoItem.db Po.db POItem.db EV.db EVItem.db IV.db IVItem.db Class.db gl.db glitem.db Jnl.db "
    "ARJNL.DB ApJnl.db")
        .split(u' ', Qt::SkipEmptyParts);

// Everything but the users and rights of both products and the vendor classes, in order.
const QStringList allDataTables = QStringLiteral(
    "Invoice.db InvItem.db Purchase.db PurItem.db StockJnl.db StockAdj.db LastPric.db "
    "VLastPri.db GR.db GRItem.db ArOpen.db ApOpen.db ArPaid.db ApPaid.db Stock.db User.db "
    "Right.db So.db SoItem.db Po.db POItem.db EV.db EVItem.db IV.db IVItem.db SR.db SRItem.db "
    "VR.db VRItem.db Class.db acchart.db ACBal.db AcDef.db gl.db glitem.db Jnl.db Arunpay.DB "
    "ApUnpay.db ARJNL.DB ApJnl.db client.DB vendor.DB Staff.db pmethods.db systemno.DB "
    "company.db terms.db tax.db currency.db period.db")
        .split(u' ', Qt::SkipEmptyParts);

QString t(Database &db, const QString &name)
{
    return Database::quote(db.table(name).sqlName);
}

void emptyTables(Database &db, const QStringList &names)
{
    const QStringList present = db.presentTables();
    for (const QString &name : names)
        if (present.contains(db.table(name).fileName))
            db.exec(QStringLiteral("DELETE FROM %1").arg(t(db, name)));
}

bool askedTwice(Prompter &prompter, QStringView first, QStringView second)
{
    return prompter.confirm(Message::byKey(first, Message::Kind::Warning))
        && prompter.confirm(Message::byKey(second, Message::Kind::Warning));
}

// Customers or vendors owe their opening balances again, and their opening invoices hold only
// what was paid before the books began (the payments of the year are gone).
void partiesBackToOpening(Database &db, const Session &session, const QString &parties, const QString &openItems,
                          const QString &openingInvoices)
{
    db.exec(QStringLiteral("UPDATE %1 SET \"CurrentBal\" = \"OpeningBal\", \"ModifiedBy\" = ?, \"ModifiedDate\" = ?")
                .arg(t(db, parties)),
            {session.currentUserId, fieldvalue::toStored(db.table(parties).field(u"ModifiedDate"), stampMoment(session))});
    db.exec(QStringLiteral("DELETE FROM %1 WHERE \"Type\" IS DISTINCT FROM 'Opening'").arg(t(db, openItems)));
    db.exec(QStringLiteral("UPDATE %1 SET"
                           " \"Paid\" = COALESCE((SELECT o.\"Paid\" FROM %2 o WHERE o.\"InvoiceNo\" = %1.\"InvoiceNo\"), 0),"
                           " \"ForPaid\" = COALESCE((SELECT o.\"ForPaid\" FROM %2 o WHERE o.\"InvoiceNo\" = %1.\"InvoiceNo\"), 0)")
                .arg(t(db, openItems), t(db, openingInvoices)));
}

} // namespace

EmptyOutcome emptyAllTransactions(Database &db, const Session &session, Prompter &prompter)
{
    if (!askedTwice(prompter, u"ClearAllTransation", u"ClearAllTransation2"))
        return {};
    EmptyOutcome outcome{EmptyOutcome::Result::Done, takeSafetyCopy(db, QStringLiteral("empty-transactions"))};
    Transaction tx(db);
    emptyTables(db, transactionTables);
    // Every period's movement goes, so every year-to-date balance is the opening again.
    db.exec(QStringLiteral("UPDATE %1 SET \"CurrentBal\" = 0, \"YTDBal\" = COALESCE((SELECT o.\"YTDBal\" FROM %1 o"
                           " WHERE o.\"AccountCode\" = %1.\"AccountCode\" AND o.\"Period\" = '00'), 0)"
                           " WHERE \"Period\" <> '00'")
                .arg(t(db, QStringLiteral("ACBal.db"))));
    db.exec(QStringLiteral("UPDATE %1 SET \"CurrentBal\" = \"Opening\"").arg(t(db, QStringLiteral("acchart.db"))));
    partiesBackToOpening(db, session, QStringLiteral("client.DB"), QStringLiteral("Arunpay.DB"), QStringLiteral("aropen.DB"));
    partiesBackToOpening(db, session, QStringLiteral("vendor.DB"), QStringLiteral("ApUnpay.db"), QStringLiteral("ApOpen.db"));
    db.exec(QStringLiteral("UPDATE %1 SET \"StockOnHand\" = \"OpeningStock\"").arg(t(db, QStringLiteral("Stock.DB"))));
    tx.commit();
    return outcome;
}

EmptyOutcome clearAllData(Database &db, Prompter &prompter)
{
    if (!askedTwice(prompter, u"ClearAllData", u"ClearAllData2"))
        return {};
    EmptyOutcome outcome{EmptyOutcome::Result::Done, takeSafetyCopy(db, QStringLiteral("clear-all"))};
    Transaction tx(db);
    emptyTables(db, allDataTables);
    tx.commit();
    return outcome;
}
