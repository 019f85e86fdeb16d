#include "support/partyinvariants.h"

#include "base/money.h"
#include "store/database.h"

#include <tuple>

namespace {

struct Twin {
    const char *name;
    const char *party;
    const char *openItems;
    const char *openings;
    const char *code;
    const char *payments;
    const char *journal;
    const char *invoiceSide; // the journal's total that invoices fill; payments fill the other
    const char *paymentSide;
};

const Twin twins[] = {{"customer", "client", "Arunpay", "aropen", "ClientCode", "ARPAID", "ARJNL", "TotalDr", "TotalCr"},
                      {"vendor", "vendor", "ApUnpay", "ApOpen", "VendorCode", "ApPaid", "ApJnl", "TotalCr", "TotalDr"}};

QString money(qint64 units)
{
    return Money::fromUnits(units).toString();
}

// 1. CurrentBal = sum over the party's open items of (ItemTotal - Paid).
void balancesMatchOpenItems(Database &db, const Twin &t, QStringList &out)
{
    SqlResult q = db.exec(QStringLiteral("SELECT p.%1, COALESCE(p.CurrentBal, 0), "
                                         "(SELECT COALESCE(SUM(COALESCE(o.ItemTotal, 0) - COALESCE(o.Paid, 0)), 0) "
                                         "FROM %2 o WHERE o.%1 = p.%1) FROM %3 p ORDER BY p.%1")
                              .arg(QLatin1String(t.code), QLatin1String(t.openItems), QLatin1String(t.party)));
    while (q.next())
        if (q.value(1).toLongLong() != q.value(2).toLongLong())
            out << QStringLiteral("%1 %2: current balance %3, open items %4")
                       .arg(QLatin1String(t.name), q.value(0).toString(), money(q.value(1).toLongLong()),
                            money(q.value(2).toLongLong()));
}

// 2. Each opening row has its open item: type "Opening", the same party, the same local amount.
void openingsHaveOpenItems(Database &db, const Twin &t, QStringList &out)
{
    SqlResult q = db.exec(QStringLiteral("SELECT r.InvoiceNo, r.%1, COALESCE(r.ItemTotal, 0), o.%1, "
                                         "COALESCE(o.ItemTotal, 0), o.Type, o.InvoiceNo FROM %2 r "
                                         "LEFT JOIN %3 o ON o.InvoiceNo = r.InvoiceNo ORDER BY r.InvoiceNo")
                              .arg(QLatin1String(t.code), QLatin1String(t.openings), QLatin1String(t.openItems)));
    while (q.next()) {
        const QString invoice = q.value(0).toString();
        if (q.value(6).isNull())
            out << QStringLiteral("%1 opening invoice %2: no open item").arg(QLatin1String(t.name), invoice);
        else if (q.value(1) != q.value(3) || q.value(2).toLongLong() != q.value(4).toLongLong() ||
                 q.value(5).toString() != QLatin1String("Opening"))
            out << QStringLiteral("%1 opening invoice %2: row of %3 for %4, open item of %5 for %6 typed %7")
                       .arg(QLatin1String(t.name), invoice, q.value(1).toString(), money(q.value(2).toLongLong()),
                            q.value(3).toString(), money(q.value(4).toLongLong()), q.value(5).toString());
    }
}

// 3. Each open item's Paid is its opening row's Paid plus the payment lines against it; likewise
// ForPaid in the invoice's currency.
void paidMatchesPayments(Database &db, const Twin &t, QStringList &out)
{
    for (const auto &[stored, opening, payment] : {std::tuple{"Paid", "Paid", "Pay"}, {"ForPaid", "ForPaid", "ForPay"}}) {
        SqlResult q = db.exec(
            QStringLiteral("SELECT o.InvoiceNo, COALESCE(o.%4, 0), "
                           "COALESCE((SELECT SUM(COALESCE(r.%5, 0)) FROM %1 r WHERE r.InvoiceNo = o.InvoiceNo), 0) + "
                           "COALESCE((SELECT SUM(COALESCE(p.%6, 0)) FROM %2 p WHERE p.InvoiceNo = o.InvoiceNo), 0) "
                           "FROM %3 o ORDER BY o.InvoiceNo")
                .arg(QLatin1String(t.openings), QLatin1String(t.payments), QLatin1String(t.openItems),
                     QLatin1String(stored), QLatin1String(opening), QLatin1String(payment)));
        while (q.next())
            if (q.value(1).toLongLong() != q.value(2).toLongLong())
                out << QStringLiteral("%1 invoice %2: %3 %4, opening and payment lines %5")
                           .arg(QLatin1String(t.name), q.value(0).toString(), QLatin1String(stored),
                                money(q.value(1).toLongLong()), money(q.value(2).toLongLong()));
    }
}

// 4. Each voucher's journal rows add up to the invoices it raised (open items of type "In") and
// to its payment lines, however many of its lines name one invoice.
void journalMatchesOpenItems(Database &db, const Twin &t, QStringList &out)
{
    SqlResult q = db.exec(
        QStringLiteral("SELECT j.JnlNo, SUM(COALESCE(j.%4, 0)), SUM(COALESCE(j.%5, 0)), "
                       "COALESCE((SELECT SUM(COALESCE(o.ItemTotal, 0)) FROM %2 o WHERE o.JnlNo = j.JnlNo AND o.Type = 'In'), 0), "
                       "COALESCE((SELECT SUM(COALESCE(p.Pay, 0)) FROM %3 p WHERE p.JnlNo = j.JnlNo), 0) "
                       "FROM %1 j GROUP BY j.JnlNo ORDER BY j.JnlNo")
            .arg(QLatin1String(t.journal), QLatin1String(t.openItems), QLatin1String(t.payments),
                 QLatin1String(t.invoiceSide), QLatin1String(t.paymentSide)));
    while (q.next())
        if (q.value(1).toLongLong() != q.value(3).toLongLong() || q.value(2).toLongLong() != q.value(4).toLongLong())
            out << QStringLiteral("%1 journal of %2: invoices %3 and payments %4, open items %5 and payment lines %6")
                       .arg(QLatin1String(t.name), q.value(0).toString(), money(q.value(1).toLongLong()),
                            money(q.value(2).toLongLong()), money(q.value(3).toLongLong()), money(q.value(4).toLongLong()));
}

} // namespace

QStringList partyDifferences(Database &db)
{
    QStringList out;
    for (const Twin &t : twins) {
        balancesMatchOpenItems(db, t, out);
        openingsHaveOpenItems(db, t, out);
        paidMatchesPayments(db, t, out);
        journalMatchesOpenItems(db, t, out);
    }
    return out;
}

::testing::AssertionResult partiesAreConsistent(Database &db)
{
    const QStringList differences = partyDifferences(db);
    if (differences.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differences.join(QLatin1Char('\n')).toStdString();
}
