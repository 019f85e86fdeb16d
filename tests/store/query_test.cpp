// Queries: named parameters bound (never pasted), rows navigated, money sums exact, statements.
#include "store/query.h"
#include "support/ledgerfixture.h"
#include "support/qtprinters.h"
#include "support/tempbooks.h"

#include <gtest/gtest.h>

// Runs a grouped SUM over the journal through a named parameter and checks that money totals come
// back exact, that rows navigate and that an unknown column throws. Text that looks like SQL is
// bound as a plain value and deletes nothing, the parameter name is accepted with or without its
// colon, exec returns the number of rows affected, a Money parameter is stored scaled (7 becomes
// 70000), and opening a query on a missing table throws DbError.
TEST(Query, BindsNamedParametersAndSumsMoneyExactly)
{
    TempBooks books{QString::fromLatin1(miniLedgerDefinitions)};
    books.db().exec(R"(INSERT INTO "jnl" ("JnlNo", "Code", "Amount") VALUES (1, '1000', 1), (2, '1000', 2), (3, '4000', -3))");
    Query q(books.db(), R"(SELECT "Code", SUM("Amount") AS "Total", COUNT(*) AS "N" FROM "jnl" WHERE "Code" >= :From )"
                        R"(GROUP BY "Code" ORDER BY "Code")");
    q.setParam("From", "1000");
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.string(u"Code"), "1000");
    EXPECT_EQ(q.money(u"total"), Money::fromUnits(3));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.money(u"Total"), Money::fromUnits(-3));
    EXPECT_FALSE(q.next());
    EXPECT_TRUE(q.value(u"Code").isNull());
    EXPECT_THROW((void)q.value(u"Nope"), std::invalid_argument);

    // Text that looks like SQL is only ever a value.
    Query del(books.db(), R"(DELETE FROM "jnl" WHERE "Code" = :Code)");
    del.setParam(":Code", "1000' OR '1'='1");
    EXPECT_EQ(del.exec(), 0);
    del.setParam("Code", "1000");
    EXPECT_EQ(del.exec(), 2);
    EXPECT_EQ(books.count("jnl"), 1);

    Query upd(books.db(), R"(UPDATE "jnl" SET "Amount" = :Amount WHERE "Amount" IS NOT NULL)");
    upd.setParam("Amount", QVariant::fromValue(Money::fromWhole(7)));
    EXPECT_EQ(upd.exec(), 1);
    EXPECT_EQ(books.stored("jnl", "Amount", "Code", "4000").toLongLong(), 70000);
    EXPECT_THROW(Query(books.db(), "SELECT * FROM nowhere").open(), DbError);
}
