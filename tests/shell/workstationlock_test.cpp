// Exclusive commands: they pass only when no other copy of the program has the books open, in a
// data folder and on a PostgreSQL server alike.
#include "shell/workstationlock.h"
#include "store/database.h"
#include "support/pgcluster.h"
#include "support/tempbooks.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each workstation is a connection of its own to the same books.
void expectExclusiveOnlyWhenAlone(const std::function<std::unique_ptr<Database>()> &connect)
{
    const auto mineBooks = connect();
    WorkstationLock mine(*mineBooks);
    ASSERT_TRUE(mine.open());
    EXPECT_TRUE(mine.tryExclusive());
    mine.releaseExclusive();
    {
        const auto otherBooks = connect();
        WorkstationLock other(*otherBooks); // a second workstation on the same books
        ASSERT_TRUE(other.open());
        EXPECT_FALSE(mine.tryExclusive());
        EXPECT_FALSE(other.tryExclusive());
        // Both are still running normally after the refused test.
        const auto thirdBooks = connect();
        WorkstationLock third(*thirdBooks);
        EXPECT_TRUE(third.open());
    }
    // The others have gone: the command may run, and nobody may start meanwhile.
    EXPECT_TRUE(mine.tryExclusive());
    const auto lateBooks = connect();
    WorkstationLock late(*lateBooks);
    EXPECT_FALSE(late.open());
    mine.releaseExclusive();
    EXPECT_TRUE(late.open());
}

} // namespace

TEST(WorkstationLock, ExclusiveOnlyWhenAloneInADataFolder)
{
    QTemporaryDir dir;
    const auto catalogue = Catalogue::load(TempBooks::shippedDefinitionFile());
    expectExclusiveOnlyWhenAlone([&] { return Database::openFolder(dir.path(), catalogue); });
}

TEST(WorkstationLock, ExclusiveOnlyWhenAloneOnAServerAndPerCompany)
{
    if (PgCluster::binFolder().isEmpty())
        GTEST_SKIP() << "PostgreSQL server binaries are not installed";
    const auto catalogue = Catalogue::load(TempBooks::shippedDefinitionFile());
    const QString company = PgCluster::shared().freshSchemaUrl();
    expectExclusiveOnlyWhenAlone([&] { return Database::openUrl(company, catalogue); });

    // Another company on the same server is not held by this one's exclusive command.
    const auto mineBooks = Database::openUrl(company, catalogue);
    WorkstationLock mine(*mineBooks);
    ASSERT_TRUE(mine.tryExclusive());
    const auto neighbourBooks = Database::openUrl(PgCluster::shared().freshSchemaUrl(), catalogue);
    WorkstationLock neighbour(*neighbourBooks);
    EXPECT_TRUE(neighbour.open());
    EXPECT_TRUE(neighbour.tryExclusive());
}
