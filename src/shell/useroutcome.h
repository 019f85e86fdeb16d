// The outcome of a logon or user-administration operation. Every refusal has already been
// shown through the prompter when the operation returns; the outcome tells a window which box
// to put the focus on and the command line which key to report.
#pragma once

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
