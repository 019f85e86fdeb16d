// Exclusive commands: they pass only when no other copy of the program has the folder open.
#include "shell/workstationlock.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(WorkstationLock, ExclusiveOnlyWhenAlone)
{
    QTemporaryDir dir;
    WorkstationLock mine(dir.path());
    ASSERT_TRUE(mine.open());
    EXPECT_TRUE(mine.tryExclusive());
    mine.releaseExclusive();
    {
        WorkstationLock other(dir.path()); // a second workstation on the same folder
        ASSERT_TRUE(other.open());
        EXPECT_FALSE(mine.tryExclusive());
        EXPECT_FALSE(other.tryExclusive());
        // Both are still running normally after the refused test.
        WorkstationLock third(dir.path());
        EXPECT_TRUE(third.open());
    }
    // The others have gone: the command may run, and nobody may start meanwhile.
    EXPECT_TRUE(mine.tryExclusive());
    WorkstationLock late(dir.path());
    EXPECT_FALSE(late.open());
    mine.releaseExclusive();
    EXPECT_TRUE(late.open());
}
