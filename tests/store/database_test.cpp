// The connection's statements: values bound and read back as they went in, and a small table
// kept between reads only while neither this connection nor another one changed it.
#include "store/database.h"
#include "support/ledgerfixture.h"
#include "support/pgcluster.h"
#include "support/tempbooks.h"

#include <gtest/gtest.h>

namespace {

// Checks one Database connection built from the mini ledger definitions. The first test binds
// nulls, empty and long text, quotes and 64-bit extremes as positional parameters, then reads each
// row back by its own code. The second wraps one SELECT in keptRead and counts how often its
// reader runs. An unchanged count shows the kept result was reused. Another connection's commit,
// this connection's write inside a transaction, the rollback and an unquoted update must each
// bring back the current name.
class Statements : public ::testing::Test {
protected:
    // db refers into books, so books must be declared first, because members are initialised in
    // declaration order.
    TempBooks books{QString::fromLatin1(miniLedgerDefinitions)};
    Database &db = books.db();
};

} // namespace

TEST_F(Statements, ValuesComeBackAsTheyWentIn)
{
    struct Case {
        QVariant name;
        QVariant balance;
        bool storedNull;
    };
    // Each case gives the expected null-ness of Name; the Balance null-ness follows the QVariant
    // itself, and ±9e15 sits well inside the 64-bit range.
    const Case cases[] = {
        {QVariant(), QVariant(), true},
        {QString(), qlonglong(0), true}, // a null text is no value, as QtSql binds it
        {QStringLiteral(""), qlonglong(-1), false},
        {QStringLiteral("現金 银行 Ünïcödé"), qlonglong(9'000'000'000'000'000), false},
        {QStringLiteral(R"(it's "quoted" \ ; DROP TABLE acct)"), qlonglong(-9'000'000'000'000'000), false},
        {QString(40, u'x'), qlonglong(12345), false},
    };
    int item = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(item);
        // Codes run 1 to 6 while the trace shows 0 to 5, because item is traced before it is
        // incremented; a distinct code per case means each SELECT finds only its own row.
        const QString code = QString::number(++item);
        db.exec(QStringLiteral(R"(INSERT INTO "acct" ("Code", "Name", "Balance") VALUES (?, ?, ?))"),
                {code, c.name, c.balance});
        SqlResult q = db.exec(QStringLiteral(R"(SELECT "Name", "Balance" FROM "acct" WHERE "Code" = ?)"), {code});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).isNull(), c.storedNull);
        // A null Name reads back as an empty string, so this line passes for the first two cases
        // as well; the isNull check above is what tells them apart.
        EXPECT_EQ(q.value(0).toString().toStdString(), c.name.toString().toStdString());
        EXPECT_EQ(q.value(1).isNull(), c.balance.isNull());
        EXPECT_EQ(q.value(1).toLongLong(), c.balance.toLongLong());
        EXPECT_FALSE(q.next());
    }
}

TEST_F(Statements, AKeptReadSeesAnotherWorkstationsCommitAndItsOwnWritesUntilRolledBack)
{
    db.exec(QStringLiteral(R"(INSERT INTO "acct" ("Code", "Name") VALUES ('1000', 'Cash'))"));
    const TableDef &acct = db.table(u"acct.db");
    int reads = 0;
    const auto name = [&] {
        // reads counts runs of the reader, so a read answered from the kept result leaves it
        // unchanged.
        return db.keptRead<QString>(
            acct, "the cash account's name", 0,
            [] { return QStringLiteral(R"(SELECT "Name" FROM "acct" WHERE "Code" = '1000')"); },
            [&](SqlResult &q) {
                ++reads;
                return q.next() ? q.value(0).toString() : QString();
            });
    };
    EXPECT_EQ(name(), "Cash");
    EXPECT_EQ(name(), "Cash");
    if (!PgCluster::wanted()) {
        EXPECT_EQ(reads, 1); // nothing changed: kept
    }

    // A commit through a second connection must make the next read fetch again.
    books.openAnother()->exec(QStringLiteral(R"(UPDATE "acct" SET "Name" = 'Cash at bank')"));
    EXPECT_EQ(name(), "Cash at bank");
    {
        Transaction tx(db);
        db.exec(QStringLiteral(R"(UPDATE "acct" SET "Name" = ? WHERE "Code" = ?)"),
                {QStringLiteral("Petty cash"), QStringLiteral("1000")});
        EXPECT_EQ(name(), "Petty cash");
    } // rolled back
    EXPECT_EQ(name(), "Cash at bank");

    // A write to another table keeps it; a statement that may write anything does not.
    db.exec(QStringLiteral(R"(UPDATE "bal" SET "CurrentBal" = ? WHERE "Code" = ?)"), {1, QStringLiteral("none")});
    // Taken after the unrelated write, so an unchanged count shows that write kept the name.
    const int before = reads;
    EXPECT_EQ(name(), "Cash at bank");
    if (!PgCluster::wanted()) {
        EXPECT_EQ(reads, before);
    }
    db.exec(QStringLiteral(R"(UPDATE acct SET Name = 'Till')"));
    EXPECT_EQ(name(), "Till");
}
