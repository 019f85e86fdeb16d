// The rights gate: a flag of the current user's row per function, "SUPERVISOR" by name, and
// "NoRight" for everybody else without the flag; the read gate of a table by the functions
// showing it.
#include "shell/rights.h"

#include "shell/tablerights.h"
#include "store/catalogue.h"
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

// A table is read by whoever may open a window or report that lists its rows; the users and
// rights, and the tables nothing of this program shows, by user control alone.
TEST_F(RightsGate, ATableIsReadWithTheReadRightOfAFunctionShowingIt)
{
    const struct {
        QList<int> readRights;
        const char *table;
        bool passes;
    } cases[] = {
        {{10000, 21000}, "glitem.db", true},  // the transfer voucher window
        {{10000, 21000}, "GL", true},         // any letter case, with or without the extension
        {{10000, 21000}, "Arunpay.DB", true}, // the open invoices a payment line chooses from
        {{10000, 21000}, "client.DB", true},
        {{10000, 21000}, "aropen.DB", true},
        {{10000, 21000}, "IV.db", false}, // income vouchers are another function
        {{10000, 21000}, "acchart.db", false},
        {{10000, 21000}, "ACBal.db", false}, // the trial balance's
        {{10000, 21000}, "vendor.DB", false},
        {{10000, 21000}, "NUser.db", false}, // the password field
        {{10000, 21000}, "NRight.db", false},
        {{10000, 21000}, "INVOICE.DB", false}, // the sister product's
        {{}, "period.db", true},               // the periods window has no gate
        {{33000}, "ACBal.db", true},           // any one of the reports showing the balances
        {{46000}, "client.DB", true},
        {{46000}, "Arunpay.DB", false}, // the customer list shows no invoices
        {{45000}, "ARPAID.DB", true},
        {{28100}, "NUser.db", true},
        {{28100}, "NRight.db", true},
        {{28100}, "INVOICE.DB", true},
        {{28100}, "gl.db", false},
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString clerk = QStringLiteral("CLERK%1").arg(++n);
        SCOPED_TRACE(clerk.toStdString() + " " + c.table);
        addUserAsSupervisor(clerk);
        for (int function : c.readRights)
            grantAsSupervisor(clerk, function, {Right::Read});
        session.currentUserId = clerk;
        prompter.shown.clear();
        EXPECT_EQ(tableReadGate(db(), session, prompter, QString::fromLatin1(c.table)), c.passes);
        EXPECT_EQ(prompter.shown, c.passes ? QStringList() : QStringList{"NoRight"});
    }
}

TEST_F(RightsGate, NewEditAndDeleteWithoutReadOpenNoTable)
{
    addUserAsSupervisor("CLERK");
    grantAsSupervisor("CLERK", 21000, {Right::New, Right::Edit, Right::Delete, Right::Approve});
    session.currentUserId = "CLERK";
    EXPECT_FALSE(tableReadGate(db(), session, prompter, u"client.DB"));
}

TEST_F(RightsGate, SupervisorReadsEveryTable)
{
    for (const TableDef &t : books.catalogue()->tables()) {
        if (!t.inProgramFolder) {
            EXPECT_TRUE(tableReadGate(db(), session, prompter, t.fileName)) << t.fileName.toStdString();
        }
    }
    EXPECT_TRUE(prompter.shown.isEmpty());
}

// A function a table is given to that no user can be granted would lock the table away.
TEST_F(RightsGate, EveryFunctionShowingATableIsOneRightsAreGrantedFor)
{
    QList<int> granted;
    const int fid = books.catalogue()->findInProgramFolder(u"Function.db")->fieldIndex(u"FID");
    for (const FieldValues &f : readProgramTable(*books.catalogue(), u"Function.db"))
        granted << int(f[fid].toLongLong());
    for (const TableDef &t : books.catalogue()->tables())
        for (int function : functionsShowingTable(t.fileName))
            EXPECT_TRUE(granted.contains(function)) << t.fileName.toStdString() << " " << function;
}

TEST(RightNames, ReadBothWays)
{
    for (Right r : allRights)
        EXPECT_EQ(rightFromName(rightField(r).toLower()), r);
    EXPECT_EQ(rightField(Right::Delete), "Delete");
    EXPECT_FALSE(rightFromName("run").has_value()); // carried, never a right of ours
}
