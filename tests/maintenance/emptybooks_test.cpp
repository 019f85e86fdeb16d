// Emptying the books from the command line: the transactions go and every balance is back at its
// opening (the ledger's and the parties' invariants hold, opening invoices only); clearing all
// data keeps the users, their rights and the vendor classes; a No changes nothing; a failure
// part-way leaves the books as they were; the books before are kept as a safety copy.
#include "maintenancebooks.h"

#include "support/ledgerinvariants.h"
#include "support/partyinvariants.h"

#include <QFileInfo>

namespace {

class EmptyBooks : public MaintenanceBooks {
protected:
    int count(const QString &sql) const
    {
        SqlResult r = books()->exec(sql);
        return r.next() ? r.value(0).toInt() : -1;
    }
};

TEST_F(EmptyBooks, EmptyTransactionsLeavesTheOpeningsOnly)
{
    const CliRun r = runJson({QStringLiteral("empty-transactions")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    for (const char *table : {"gl", "glitem", "Jnl", "IV", "IVItem", "EV", "EVItem", "ARPAID", "ARJNL", "ApJnl"})
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))), 0) << table;
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM acchart WHERE CurrentBal IS NOT Opening")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ACBal WHERE Period <> '00' AND CurrentBal <> 0")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT CurrentBal FROM acchart WHERE AccountCode = '1090'")), 5000000);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM client WHERE CurrentBal IS NOT OpeningBal")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM vendor WHERE CurrentBal IS NOT OpeningBal")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Arunpay")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ApUnpay WHERE Type = 'Opening'")), 1);
    const auto db = books();
    EXPECT_TRUE(ledgerIsConsistent(*db, 12));
    EXPECT_TRUE(partiesAreConsistent(*db));

    const QString copy = r.json().value(QStringLiteral("safety_copy")).toString();
    ASSERT_TRUE(QFileInfo::exists(copy)) << copy.toStdString();
    EXPECT_TRUE(QFileInfo(copy).fileName().startsWith(QStringLiteral("empty-transactions-")));
}

TEST_F(EmptyBooks, ClearAllKeepsTheUsersTheirRightsAndVendorClasses)
{
    books()->exec(QStringLiteral("INSERT INTO VClass (ClassCode) VALUES ('LOCAL')"));
    const int users = count(QStringLiteral("SELECT count(*) FROM NUser"));
    const int rights = count(QStringLiteral("SELECT count(*) FROM NRight"));
    const CliRun r = run({QStringLiteral("clear-all")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    for (const char *table : {"acchart", "ACBal", "AcDef", "gl", "Jnl", "Arunpay", "aropen", "client", "vendor", "company",
                              "period", "systemno", "currency"})
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))), 0) << table;
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM NUser")), users);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM NRight")), rights);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM VClass")), 1);
}

TEST_F(EmptyBooks, NoOrAFailurePartWayChangesNothing)
{
    const QString before = everyTable();
    for (const char *command : {"empty-transactions", "clear-all"}) {
        const CliRun r = run({QStringLiteral("--assume-no"), QString::fromLatin1(command)});
        EXPECT_EQ(r.code, 1) << command;
        EXPECT_EQ(everyTable(), before) << command;
    }
    // Stock on hand is set back last: without its table the whole command fails.
    books()->exec(QStringLiteral("DROP TABLE STOCK"));
    const QString withoutStock = everyTable();
    const CliRun r = run({QStringLiteral("empty-transactions")});
    EXPECT_EQ(r.code, 3) << r.out.toStdString();
    EXPECT_EQ(everyTable(), withoutStock);
}

} // namespace
