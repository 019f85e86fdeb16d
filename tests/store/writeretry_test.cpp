// Writes the server ends for crossing another workstation's (a serialisation failure, a
// deadlock) run again from their start a bounded number of times, then fail plainly with nothing
// stored. A trigger stands for the crossing writer: it ends the first writes it sees, counting
// them in a sequence, which a rollback does not undo.
#include "store/cachedapply.h"
#include "store/dataset.h"
#include "support/ledgerfixture.h"
#include "support/qtprinters.h"
#include "support/tempbooks.h"

#include <gtest/gtest.h>

namespace {

class WriteRetry : public ::testing::Test {
protected:
    TempBooks books{QString::fromLatin1(miniLedgerDefinitions)};

    void SetUp() override
    {
        if (!books.db().onServer())
            GTEST_SKIP() << "serialisation failures and deadlocks are a server's: SQLite writers wait for each other";
    }

    // The next `times` inserts into head are ended with the SQLSTATE given.
    void crossNextInserts(int times, const char *sqlState)
    {
        books.db().exec(QStringLiteral("CREATE SEQUENCE crossings"));
        books.db().exec(QStringLiteral("CREATE FUNCTION cross_writes() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                       "IF nextval('crossings') <= %1 THEN RAISE EXCEPTION 'crossed' USING ERRCODE = '%2'; "
                                       "END IF; RETURN NEW; END $$")
                            .arg(times)
                            .arg(QLatin1String(sqlState)));
        books.db().exec(QStringLiteral("CREATE TRIGGER cross_writes BEFORE INSERT ON head FOR EACH ROW EXECUTE FUNCTION cross_writes()"));
    }
};

} // namespace

TEST_F(WriteRetry, AWriteEndedByTheServerRunsAgainUpToTheBound)
{
    struct Case {
        const char *sqlState;
        int crossings;
        int runs;    // of the write
        bool stored; // else a plain failure
    };
    const Case cases[] = {
        {"40001", 1, 2, true},
        {"40P01", Database::WriteAttempts - 1, Database::WriteAttempts, true},
        {"40001", Database::WriteAttempts, Database::WriteAttempts, false},
        {"40P01", 100, Database::WriteAttempts, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.sqlState) + " x" + std::to_string(c.crossings));
        books.db().exec(QStringLiteral("DROP TRIGGER IF EXISTS cross_writes ON head"));
        books.db().exec(QStringLiteral("DROP FUNCTION IF EXISTS cross_writes()"));
        books.db().exec(QStringLiteral("DROP SEQUENCE IF EXISTS crossings"));
        books.db().exec(QStringLiteral("DELETE FROM head"));
        crossNextInserts(c.crossings, c.sqlState);
        int runs = 0;
        const auto write = [&] {
            ++runs;
            books.db().exec(QStringLiteral("INSERT INTO jnl (JnlNo, Code) VALUES (?, ?)"), {runs, QStringLiteral("1000")});
            books.db().exec(QStringLiteral("INSERT INTO head (No) VALUES (?)"), {QStringLiteral("V1")});
        };
        if (c.stored) {
            books.db().writeTransaction(write);
        } else {
            try {
                books.db().writeTransaction(write);
                ADD_FAILURE() << "a write crossed every time was reported stored";
            } catch (const DbError &e) {
                EXPECT_EQ(e.kind(), DbError::Kind::Locked);
                EXPECT_FALSE(e.mayRetry()); // an outer write is not run yet again
                EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QLatin1String("Nothing was stored"))) << e.what();
            }
        }
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(books.count("head"), c.stored ? 1 : 0);
        EXPECT_EQ(books.count("jnl"), c.stored ? 1 : 0); // what an ended run wrote went with it
        EXPECT_FALSE(books.db().inTransaction());
        books.db().exec(QStringLiteral("DELETE FROM jnl"));
    }
}

TEST_F(WriteRetry, ACachedApplyRunAgainStoresEachRowOnce)
{
    crossNextInserts(2, "40P01");
    Dataset head(books.db(), u"head"), jnl(books.db(), u"jnl");
    for (Dataset *d : {&head, &jnl}) {
        d->setCachedUpdates(true);
        d->open();
    }
    jnl.insert();
    jnl.setValue(u"Code", QStringLiteral("1000"));
    jnl.post();
    head.insert();
    head.setValue(u"No", QStringLiteral("V1"));
    head.post();

    CachedApply::apply(books.db(), {&jnl, &head});
    EXPECT_FALSE(head.hasPendingUpdates());
    EXPECT_FALSE(jnl.hasPendingUpdates());
    EXPECT_EQ(books.count("head"), 1);
    EXPECT_EQ(books.count("jnl"), 1);
    EXPECT_EQ(jnl.integer(u"JnlNo"), 1); // numbered once, by the run that was stored
}
