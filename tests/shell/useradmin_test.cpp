// User administration: a new user with a rights row per listed function, the refusals of the
// new-user and delete commands, deletion of every rights row of every product, the rows this
// program shows (GL=TRUE), and setting rights per function and per column.
#include "shell/useradmin.h"

#include "store/programtable.h"
#include "usersfixture.h"

#include <gtest/gtest.h>

// Runs the user-administration commands against temporary books, with the supervisor logged on,
// and checks each call's returned outcome and the messages the scripted prompter records. The
// fixture's helpers add users and grant rights as the supervisor, then restore whoever was
// current. A test can set session.currentUserId to act as another user. The number of functions
// listed in Function.db is the yardstick for how many rights rows a user should get. Stored rows
// are checked by counting rows in NUser and NRight or by selecting their columns with SQL.
class UserAdmin : public UsersFixture {
protected:
    int listedFunctions() { return int(readProgramTable(*books.catalogue(), u"Function.db").size()); }
};

TEST_F(UserAdmin, NewUserGetsARowWithoutRightsForEveryListedFunction)
{
    // Today's date is pinned so that the stored ModifiedDate can be checked by its prefix at the
    // end of the test.
    session.today = QDate(2026, 4, 1);
    // The ID is given in lower case, but it is stored and listed as "CLERK".
    addUserAsSupervisor("clerk");
    // The supervisor already exists because the fixture's constructor calls ensureFirstUser, and
    // the IDs come back in alphabetical order.
    EXPECT_EQ(userIds(db()), (QStringList{"CLERK", "SUPERVISOR"}));
    EXPECT_EQ(books.stored("NUser.db", "TYPE", "USERID", "CLERK"), "U");

    const QVector<FunctionRights> rows = userRights(db(), "CLERK");
    ASSERT_EQ(rows.size(), listedFunctions());
    // The stored row count equals the shown row count, so the new user gets no rows beyond the
    // listed functions.
    EXPECT_EQ(rightsRowsOf("CLERK"), listedFunctions());
    for (const FunctionRights &r : rows) {
        // A value-initialised std::array<bool, 5> is all false, so every right starts off;
        // streaming functionId names the failing row.
        EXPECT_EQ(r.granted, (std::array<bool, 5>{})) << r.functionId;
        EXPECT_FALSE(r.name.isEmpty());
    }
    // Function 33000 is used to check that each row carries the English name and both Chinese
    // names from the program table.
    const auto tb = std::find_if(rows.begin(), rows.end(), [](auto &r) { return r.functionId == 33000; });
    ASSERT_NE(tb, rows.end());
    EXPECT_EQ(tb->name, "Trial Balance Report");
    EXPECT_EQ(tb->cName, "試算表");
    EXPECT_EQ(tb->gName, "试算表");
    // Type, GL, INV, O1 and the audit columns are not part of FunctionRights, so they are read
    // straight from NRight.
    SqlResult q = db().exec("SELECT \"Type\", \"GL\", \"INV\", \"O1\", \"ModifiedBy\", \"ModifiedDate\" FROM \"NRight\" "
                            "WHERE \"UserID\" = 'CLERK' AND \"FID\" = 33000");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0), "RPT");
    // GL is 1 and INV and O1 are 0, which marks the row as one this program shows.
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toInt(), 0);
    EXPECT_EQ(q.value(3).toInt(), 0);
    // ModifiedBy records the user who ran the command, which is the supervisor acting through the
    // fixture's helper.
    EXPECT_EQ(q.value(4), "SUPERVISOR");
    EXPECT_TRUE(q.value(5).toString().startsWith("2026-04-01"));
}

TEST_F(UserAdmin, NewUserRefusalsStoreNothing)
{
    addUserAsSupervisor("CLERK");
    struct Case {
        const char *id, *password, *verify;
        UserOutcome outcome;
        // This is what the prompter is expected to record: a message key for most refusals, and
        // the full text for the two length limits.
        const char *shown;
    } const cases[] = {
        {"", "PW", "PW", UserOutcome::InputUser, "InputUser"},
        {"clerk", "PW", "PW", UserOutcome::UsedBy, "UsedBy"},
        {"SUPERVISOR", "PW", "PW", UserOutcome::UsedBy, "UsedBy"},
        {"NEW", "PW", "PX", UserOutcome::WrongVer, "WrongVer"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "PW", "PW", UserOutcome::TooLong, "A user ID has at most 25 characters."},
        {"NEW", "ABCDEFGHIJKLMNOPQRSTU", "ABCDEFGHIJKLMNOPQRSTU", UserOutcome::TooLong,
         "A password has at most 20 characters."},
    };
    for (const Case &c : cases) {
        // SCOPED_TRACE tags each failure with the ID being tried; the empty-ID case shows an empty
        // tag.
        SCOPED_TRACE(c.id);
        // The recorded messages are cleared on each pass, so every case must record exactly one
        // message.
        prompter.shown.clear();
        // "clerk" is refused as UsedBy even though the stored ID is "CLERK", so existing IDs are
        // matched without regard to case.
        EXPECT_EQ(addUser(db(), session, prompter, c.id, c.password, c.verify), c.outcome);
        EXPECT_EQ(prompter.shown, QStringList{c.shown});
    }
    EXPECT_EQ(books.count("NUser.db"), 2);
    // The total equals one user's rows, so the supervisor has no rights rows and no refused case
    // wrote any. The closing call accepts a 25-character ID, a 20-character password, and a verify
    // text that differs only in case.
    EXPECT_EQ(books.count("NRight.db"), listedFunctions());
    // The longest ID and password the boxes take are fine.
    EXPECT_EQ(addUser(db(), session, prompter, "ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRST",
                      "abcdefghijklmnopqrst"),
              UserOutcome::Done);
}

TEST_F(UserAdmin, UserControlRightsGuardEachCommand)
{
    addUserAsSupervisor("ADMIN");
    addUserAsSupervisor("CLERK");
    // The new ADMIN user has every right off, so each of the four commands below is refused.
    session.currentUserId = "ADMIN";
    EXPECT_EQ(addUser(db(), session, prompter, "NEW", "PW", "PW"), UserOutcome::NoRight);
    EXPECT_EQ(deleteUser(db(), session, prompter, "CLERK"), UserOutcome::NoRight);
    EXPECT_EQ(setRights(db(), session, prompter, "CLERK", 21000, {Right::Read}, true), UserOutcome::NoRight);
    EXPECT_EQ(setRightForAll(db(), session, prompter, "CLERK", Right::Read, true), UserOutcome::NoRight);
    // There is one NoRight message for each refused command, and nothing is asked first.
    EXPECT_EQ(prompter.shown, QStringList(4, "NoRight"));
    // The three users are the supervisor, ADMIN and CLERK; "NEW" was not stored.
    EXPECT_EQ(books.count("NUser.db"), 3);

    grantAsSupervisor("ADMIN", UserControlFunction, {Right::New, Right::Edit, Right::Delete});
    EXPECT_EQ(addUser(db(), session, prompter, "NEW", "PW", "PW"), UserOutcome::Done);
    EXPECT_EQ(setRights(db(), session, prompter, "CLERK", 21000, {Right::Read}, true), UserOutcome::Done);
    EXPECT_EQ(deleteUser(db(), session, prompter, "NEW"), UserOutcome::Done);

    // An administrator who takes away his own Edit right of user control is locked out of it;
    // the supervisor can still undo that.
    EXPECT_EQ(setRights(db(), session, prompter, "ADMIN", UserControlFunction, {Right::Edit}, false),
              UserOutcome::Done);
    // Once Edit is off, ADMIN can no longer run setRights, even to switch Edit back on.
    EXPECT_EQ(setRights(db(), session, prompter, "ADMIN", UserControlFunction, {Right::Edit}, true),
              UserOutcome::NoRight);
    // grantAsSupervisor asserts Done, which shows that the supervisor can still change ADMIN's
    // rights.
    grantAsSupervisor("ADMIN", UserControlFunction, {Right::Edit});
}

TEST_F(UserAdmin, DeletingAUserRemovesItsRightsRowsOfEveryProduct)
{
    addUserAsSupervisor("CLERK");
    addUserAsSupervisor("KEEPER");
    // The sister row adds one to CLERK's rows, so the count below shows whether deletion also
    // reaches rows this program does not show.
    plantSisterRow("CLERK", 61000);
    ASSERT_EQ(rightsRowsOf("CLERK"), listedFunctions() + 1);

    // The single scripted "no" makes the confirmation decline the first delete.
    prompter.answers = {false};
    EXPECT_EQ(deleteUser(db(), session, prompter, "clerk"), UserOutcome::Declined);
    // Only the confirmation question is recorded, and nothing is removed.
    EXPECT_EQ(prompter.shown, QStringList{"DeleteUser"});
    EXPECT_EQ(rightsRowsOf("CLERK"), listedFunctions() + 1);

    // With the scripted "no" used up, this second call ends Done.
    EXPECT_EQ(deleteUser(db(), session, prompter, "clerk"), UserOutcome::Done);
    EXPECT_EQ(userIds(db()), (QStringList{"KEEPER", "SUPERVISOR"}));
    // Zero includes the sister row with FID 61000, so deletion is not limited to GL rows.
    EXPECT_EQ(rightsRowsOf("CLERK"), 0);
    EXPECT_EQ(rightsRowsOf("KEEPER"), listedFunctions());
}

TEST_F(UserAdmin, DeleteRefusesOneselfTheSupervisorAndStrangers)
{
    addUserAsSupervisor("ADMIN");
    grantAsSupervisor("ADMIN", UserControlFunction, {Right::Delete});
    session.currentUserId = "ADMIN";
    // The user's own ID given in lower case is still recognised as the current user.
    EXPECT_EQ(deleteUser(db(), session, prompter, "admin"), UserOutcome::CurUser);
    EXPECT_EQ(deleteUser(db(), session, prompter, "SUPERVISOR"), UserOutcome::SuperUser);
    EXPECT_EQ(deleteUser(db(), session, prompter, "NOBODY"), UserOutcome::NoUser);
    EXPECT_EQ(prompter.shown, (QStringList{"CurUser", "SuperUser", "NoUser"})); // never asked
    // Only the supervisor and ADMIN remain, because every refusal happened before any confirmation
    // was asked.
    EXPECT_EQ(books.count("NUser.db"), 2);
}

TEST_F(UserAdmin, OnlyThisProgramsFunctionsAreShownAndSet)
{
    addUserAsSupervisor("CLERK");
    // The planted row has GL=0, so userRights must leave it out.
    plantSisterRow("CLERK", 61000);
    const QVector<FunctionRights> rows = userRights(db(), "CLERK");
    EXPECT_EQ(rows.size(), listedFunctions());
    EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [](auto &r) { return r.functionId == 61000; }));
    // The rows are ordered by functionId, whatever order they are stored in.
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(),
                               [](auto &a, auto &b) { return a.functionId < b.functionId; }));

    // A function the user has a row for, but which is not shown, is refused as NoFunction with a
    // message naming both the user and the function.
    EXPECT_EQ(setRights(db(), session, prompter, "CLERK", 61000, {Right::Read}, false), UserOutcome::NoFunction);
    EXPECT_EQ(setRights(db(), session, prompter, "NOBODY", 21000, {Right::Read}, true), UserOutcome::NoUser);
    EXPECT_EQ(prompter.shown, (QStringList{"User CLERK has no rights row for function 61000.", "NoUser"}));
}

TEST_F(UserAdmin, ColumnToggleSetsAndClearsOneRightOfEveryShownRow)
{
    addUserAsSupervisor("CLERK");
    addUserAsSupervisor("OTHER");
    plantSisterRow("CLERK", 61000);
    // Edit on 21000 is set first, to prove that the column toggle changes only the Read right.
    grantAsSupervisor("CLERK", 21000, {Right::Edit});

    ASSERT_EQ(setRightForAll(db(), session, prompter, "CLERK", Right::Read, true), UserOutcome::Done);
    for (const FunctionRights &r : userRights(db(), "CLERK")) {
        EXPECT_TRUE(r.has(Right::Read)) << r.functionId;
        // Edit stays on only for 21000, so the other rights of each row are left as they were.
        EXPECT_EQ(r.has(Right::Edit), r.functionId == 21000) << r.functionId;
    }
    // OTHER's rows are untouched, so the toggle is limited to the named user.
    for (const FunctionRights &r : userRights(db(), "OTHER"))
        EXPECT_FALSE(r.has(Right::Read)) << r.functionId;

    ASSERT_EQ(setRightForAll(db(), session, prompter, "CLERK", Right::Read, false), UserOutcome::Done);
    for (const FunctionRights &r : userRights(db(), "CLERK"))
        EXPECT_FALSE(r.has(Right::Read)) << r.functionId;
    // The sister product's row keeps its rights.
    SqlResult q = db().exec("SELECT \"Read\" FROM \"NRight\" WHERE \"UserID\" = 'CLERK' AND \"FID\" = 61000");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
}
