// User administration: listing users and their rights, adding a user with one rights row per
// function of the program folder's function list, deleting a user with every rights row of
// every product, and setting rights one function at a time or for a whole column.
// Each operation passes the rights gate of user control (function 28100) first.
#pragma once

#include "shell/rights.h"
#include "shell/useroutcome.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

class Database;
class Prompter;
struct Session;

// One rights row as user administration shows it.
struct FunctionRights {
    int functionId = 0;
    QString name, cName, gName;    // English, Traditional Chinese, Simplified Chinese
    std::array<bool, 5> granted{}; // indexed by Right
    [[nodiscard]] bool has(Right r) const { return granted[static_cast<size_t>(r)]; }
};

// Every user ID, in key order.
[[nodiscard]] QStringList userIds(Database &db);

// The rights rows of a user that this program shows (GL=TRUE), in function ID order.
[[nodiscard]] QVector<FunctionRights> userRights(Database &db, const QString &userId);

// New user (gate: New right of 28100): the ID must be given (InputUser), fit its box
// (TooLong) and be unused (UsedBy); the password must equal its verification (WrongVer) and
// fit its box. Stores the user and a rights row without rights for every function listed in
// "Function.db", all in one transaction. The ID is taken upper case, as the box gives it.
UserOutcome addUser(Database &db, const Session &session, Prompter &prompter, const QString &userId,
                    const QString &password, const QString &verify);

// Deletes a user (gate: Delete right of 28100): not the logged-on user (CurUser), not
// "SUPERVISOR" (SuperUser), an existing user (NoUser), after the question "DeleteUser"
// (Declined on No). The user's rights rows of every product go with it.
UserOutcome deleteUser(Database &db, const Session &session, Prompter &prompter, const QString &userId);

// Grants (on) or revokes rights of one function of a user (gate: Edit right of 28100, the
// rights table's edit check). NoUser, or NoFunction when the user has no row for it.
UserOutcome setRights(Database &db, const Session &session, Prompter &prompter, const QString &userId,
                      int functionId, const QList<Right> &rights, bool on);

// Sets one right on every shown rights row of a user: the column toggle of the rights grid.
UserOutcome setRightForAll(Database &db, const Session &session, Prompter &prompter, const QString &userId,
                           Right right, bool on);
