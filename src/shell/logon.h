// Logon: the first user of an empty user table, checking a user ID and password, and the
// password change of the logon form. User IDs and passwords are upper case, as the input
// boxes turn whatever is typed; the logged-on user goes into Session::currentUserId.
#pragma once

#include "shell/useroutcome.h"

#include <QString>

class Database;
class Prompter;
struct Session;

// The one user who passes every rights gate, and the password an empty user table starts with.
inline constexpr char SupervisorId[] = "SUPERVISOR";
inline constexpr char DefaultPassword[] = "QUINTELA";
// What the input boxes take.
inline constexpr int MaxUserIdLength = 25;
inline constexpr int MaxPasswordLength = 20;

// A user ID or password as the input boxes hold it: upper case.
[[nodiscard]] QString boxInput(const QString &typed);

// Creates "SUPERVISOR" with the default password when NUser.db has no record at all;
// answers whether it did. Without rights rows: the supervisor passes every gate by name.
bool ensureFirstUser(Database &db, const Session &session);

// Logs a user on (ensuring the first user before the ID is looked up). On Done the user's ID
// is in session.currentUserId, and a password still kept in the old scrambled form is stored
// as a hash from now on (unless the books are read-only); on NoUser or WrongPass the warning
// has been shown and the session is unchanged.
UserOutcome logOn(Database &db, Session &session, Prompter &prompter, const QString &userId,
                  const QString &password);

// Changes a user's password: the old one must match (WrongPass), the new one equal its
// verification (WrongVer) and fit the box (TooLong). An empty new password is accepted.
UserOutcome changePassword(Database &db, const Session &session, Prompter &prompter, const QString &userId,
                           const QString &oldPassword, const QString &newPassword, const QString &verify);
