// Logon: the first user of an empty user table, upper-case IDs and passwords, the refusals
// by key, and the password change.
#include "shell/logon.h"

#include "shell/passwordscramble.h"
#include "store/session.h"
#include "support/qtprinters.h"
#include "support/scriptedprompter.h"
#include "support/tempbooks.h"
#include "usersfixture.h"

#include <gtest/gtest.h>

TEST(FirstUser, EmptyUserTableLogsOnAsSupervisorWithTheDefaultPassword)
{
    TempBooks books;
    Session session;
    session.today = QDate(2026, 3, 5);
    ScriptedPrompter prompter;
    ASSERT_EQ(books.count("NUser.db"), 0);

    EXPECT_EQ(logOn(books.db(), session, prompter, "supervisor", "quintela"), UserOutcome::Done);
    EXPECT_EQ(session.currentUserId, "SUPERVISOR");
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_EQ(books.count("NUser.db"), 1); // and no other user
    EXPECT_EQ(books.count("NRight.db"), 0); // the supervisor passes by name
    EXPECT_EQ(books.stored("NUser.db", "TYPE", "USERID", "SUPERVISOR"), "U");
    EXPECT_EQ(books.stored("NUser.db", "ADMIN", "USERID", "SUPERVISOR").toInt(), 1);
    EXPECT_EQ(books.stored("NUser.db", "ACCESSDATE", "USERID", "SUPERVISOR"), "2026-03-05");
    EXPECT_FALSE(ensureFirstUser(books.db(), session)); // only an empty table gets one
}

TEST(FirstUser, AnotherWorkstationSeesTheSameFirstUser)
{
    TempBooks books;
    Session session;
    ASSERT_TRUE(ensureFirstUser(books.db(), session));
    auto other = books.openAnother();
    EXPECT_FALSE(ensureFirstUser(*other, session));
    EXPECT_EQ(books.count("NUser.db"), 1);
}

class Logon : public UsersFixture {};

TEST_F(Logon, OutcomesOfTypedIdsAndPasswords)
{
    addUserAsSupervisor("CLERK", "SECRET");
    struct Case {
        const char *id, *password;
        UserOutcome outcome;
    } const cases[] = {
        {"CLERK", "SECRET", UserOutcome::Done},
        {"clerk", "secret", UserOutcome::Done}, // the boxes turn what is typed to upper case
        {"Clerk", "Secret", UserOutcome::Done},
        {"CLERK", "SECRETS", UserOutcome::WrongPass},
        {"CLERK", "", UserOutcome::WrongPass},
        {"CLERK", "QUINTELA", UserOutcome::WrongPass},
        {"CLERK ", "SECRET", UserOutcome::NoUser}, // exact match
        {"NOBODY", "SECRET", UserOutcome::NoUser},
        {"", "", UserOutcome::NoUser},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.id) + "/" + c.password);
        Session s;
        s.currentUserId = "BEFORE";
        prompter.shown.clear();
        EXPECT_EQ(logOn(db(), s, prompter, c.id, c.password), c.outcome);
        if (c.outcome == UserOutcome::Done) {
            EXPECT_EQ(s.currentUserId, "CLERK");
            EXPECT_TRUE(prompter.shown.isEmpty());
        } else {
            EXPECT_EQ(s.currentUserId, "BEFORE"); // changes only on a successful logon
            EXPECT_EQ(prompter.shown, QStringList{messageKey(c.outcome)});
        }
    }
}

TEST_F(Logon, PasswordWhoseScrambleHoldsAZeroByteSurvivesTheDatabase)
{
    addUserAsSupervisor("ZERO", "ABAA");
    // As books from before keep it: the scramble 42 41 00 67.
    db().exec(QStringLiteral("UPDATE \"NUser\" SET \"PASSWORD\" = ? WHERE \"USERID\" = 'ZERO'"),
              {scrambledPassword(QStringLiteral("ABAA"))});
    EXPECT_EQ(logOn(db(), session, prompter, "ZERO", "ABA"), UserOutcome::WrongPass);
    EXPECT_EQ(logOn(db(), session, prompter, "ZERO", "ABAA"), UserOutcome::Done);
    EXPECT_EQ(logOn(db(), session, prompter, "ZERO", "ABA"), UserOutcome::WrongPass);
}

TEST_F(Logon, ChangePasswordChecksOldAndVerification)
{
    addUserAsSupervisor("CLERK", "OLD");
    struct Case {
        const char *old, *fresh, *verify;
        UserOutcome outcome;
    } const refused[] = {
        {"WRONG", "NEW", "NEW", UserOutcome::WrongPass},
        {"OLD", "NEW", "NEX", UserOutcome::WrongVer},
        {"OLD", "ABCDEFGHIJKLMNOPQRSTU", "ABCDEFGHIJKLMNOPQRSTU", UserOutcome::TooLong},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.old);
        EXPECT_EQ(changePassword(db(), session, prompter, "CLERK", c.old, c.fresh, c.verify), c.outcome);
    }
    EXPECT_EQ(prompter.shown.mid(0, 2), (QStringList{"WrongPass", "WrongVer"}));
    EXPECT_EQ(logOn(db(), session, prompter, "CLERK", "OLD"), UserOutcome::Done); // unchanged

    EXPECT_EQ(changePassword(db(), session, prompter, "clerk", "old", "new", "NEW"), UserOutcome::Done);
    EXPECT_EQ(logOn(db(), session, prompter, "CLERK", "OLD"), UserOutcome::WrongPass);
    EXPECT_EQ(logOn(db(), session, prompter, "CLERK", "NEW"), UserOutcome::Done);
    EXPECT_EQ(books.stored("NUser.db", "ModifiedBy", "USERID", "CLERK"), "CLERK");

    // An empty new password is accepted.
    EXPECT_EQ(changePassword(db(), session, prompter, "CLERK", "NEW", "", ""), UserOutcome::Done);
    EXPECT_EQ(logOn(db(), session, prompter, "CLERK", ""), UserOutcome::Done);
}
