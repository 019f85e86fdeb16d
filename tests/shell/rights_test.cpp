// The rights gate: a flag of the current user's row per function, "SUPERVISOR" by name, and
// "NoRight" for everybody else without the flag.
#include "shell/rights.h"

#include "store/programtable.h"
#include "usersfixture.h"

#include <gtest/gtest.h>

namespace {

constexpr Right allRights[] = {Right::Read, Right::New, Right::Edit, Right::Delete, Right::Approve};

} // namespace

class RightsGate : public UsersFixture {};

TEST_F(RightsGate, SupervisorPassesEveryGateWithoutRightsRows)
{
    ASSERT_EQ(rightsRowsOf("SUPERVISOR"), 0);
    const auto functions = readProgramTable(*books.catalogue(), u"Function.db");
    const int fid = books.catalogue()->findInProgramFolder(u"Function.db")->fieldIndex(u"FID");
    for (const FieldValues &f : functions)
        for (Right r : allRights)
            EXPECT_TRUE(rightsGate(db(), session, prompter, int(f[fid].toLongLong()), r));
    EXPECT_TRUE(rightsGate(db(), session, prompter, 12345, Right::Read)); // even a function nobody lists
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_FALSE(HasReadRight(db(), session, 33000)); // the check itself knows no supervisor
}

TEST_F(RightsGate, WithoutTheFlagOrWithoutARowTheUserGetsNoRight)
{
    addUserAsSupervisor("CLERK");
    session.currentUserId = "CLERK";
    EXPECT_FALSE(rightsGate(db(), session, prompter, 33000, Right::Read)); // row with Read false
    EXPECT_FALSE(rightsGate(db(), session, prompter, 99999, Right::Read)); // no row at all
    EXPECT_EQ(prompter.shown, (QStringList{"NoRight", "NoRight"}));

    grantAsSupervisor("CLERK", 33000, {Right::Read});
    prompter.shown.clear();
    EXPECT_TRUE(rightsGate(db(), session, prompter, 33000, Right::Read));
    EXPECT_FALSE(rightsGate(db(), session, prompter, 34000, Right::Read)); // one function only
    EXPECT_EQ(prompter.shown, QStringList{"NoRight"});
}

TEST_F(RightsGate, EachCheckReadsItsOwnFlag)
{
    addUserAsSupervisor("CLERK");
    session.currentUserId = "CLERK";
    using Check = bool (*)(Database &, const Session &, int);
    const std::pair<Right, Check> checks[] = {
        {Right::Read, HasReadRight},
        {Right::New, HasNewRight},
        {Right::Edit, HasEditRight},
        {Right::Delete, HasDeleteRight},
    };
    for (const auto &[granted, unused] : checks) {
        SCOPED_TRACE(rightField(granted).toStdString());
        grantAsSupervisor("CLERK", 21000, {granted});
        for (const auto &[right, check] : checks)
            EXPECT_EQ(check(db(), session, 21000), right == granted) << rightField(right).toStdString();
        grantAsSupervisor("CLERK", 21000, {granted}, false);
    }
}

TEST_F(RightsGate, SisterProductRowsGrantNothingHere)
{
    addUserAsSupervisor("CLERK");
    plantSisterRow("CLERK", 61000);
    session.currentUserId = "CLERK";
    EXPECT_FALSE(rightsGate(db(), session, prompter, 61000, Right::Read));
}

TEST_F(RightsGate, ARightGrantedOnOneWorkstationCountsOnTheOtherAtOnce)
{
    addUserAsSupervisor("CLERK");
    auto other = books.openAnother();
    Session clerk;
    clerk.currentUserId = "CLERK";
    EXPECT_FALSE(HasReadRight(*other, clerk, 21000));
    grantAsSupervisor("CLERK", 21000, {Right::Read});
    EXPECT_TRUE(HasReadRight(*other, clerk, 21000));
}

TEST(RightNames, ReadBothWays)
{
    for (Right r : allRights)
        EXPECT_EQ(rightFromName(rightField(r).toLower()), r);
    EXPECT_EQ(rightField(Right::Delete), "Delete");
    EXPECT_FALSE(rightFromName("run").has_value()); // carried, never a right of ours
}
