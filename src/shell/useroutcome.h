// The outcome of a logon or user-administration operation. Every refusal has already been
// shown through the prompter when the operation returns; the outcome tells a window which box
// to put the focus on and the command line which key to report.
#pragma once

#include "store/prompter.h"

#include <QString>

enum class UserOutcome {
    Done,
    Declined,  // the user answered No to the confirmation
    NoUser,    // no such user ID
    WrongPass, // wrong password, or wrong old password when changing it
    WrongVer,  // new password and verification differ
    InputUser, // new user without an ID
    UsedBy,    // the new user ID exists already
    CurUser,   // deleting the logged-on user
    SuperUser, // deleting "SUPERVISOR"
    NoRight,   // the rights gate refused
    TooLong,   // a user ID or password longer than its input box takes
    NoFunction // the user has no rights row for the function
};

// The message key shown for the outcome; empty for Done, Declined and the plain-text refusals.
[[nodiscard]] QString messageKey(UserOutcome outcome);

// Shows the warning of a refusal by its key and answers the outcome.
UserOutcome refuse(Prompter &prompter, UserOutcome outcome);
// The same with a user ID in the text's placeholder.
UserOutcome refuse(Prompter &prompter, UserOutcome outcome, const QString &id);
// Shows, in plain English, that a user ID or password is longer than its box takes.
UserOutcome refuseTooLong(Prompter &prompter, const QString &what, int limit);
