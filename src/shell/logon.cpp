#include "shell/logon.h"

#include "shell/storedpassword.h"
#include "books/recordstamp.h"
#include "store/database.h"
#include "store/dataset.h"
#include "store/prompter.h"
#include "store/query.h"
#include "store/session.h"

#include <QTime>
#include <optional>

namespace {

// The stored PASSWORD of a user; nothing when the ID is not in the user table.
std::optional<QString> storedPasswordOf(Database &db, const QString &userId)
{
    Query q(db, QStringLiteral("SELECT \"PASSWORD\" FROM %1 WHERE \"USERID\" = :USERID")
                    .arg(Database::quote(db.table(u"NUser.db").sqlName)));
    q.setParam(QStringLiteral("USERID"), userId);
    q.open();
    if (q.eof())
        return std::nullopt;
    return q.string(u"PASSWORD");
}

// Writes a new or re-hashed password into the user's record; false when the user is gone.
bool storePassword(Database &db, const Session &session, const QString &userId, const QString &password)
{
    Dataset users(db, u"NUser.db");
    users.open();
    if (!users.findKey({userId}))
        return false;
    users.edit();
    users.setValue(u"PASSWORD", storedPassword(password));
    stampRecord(users, session);
    users.post();
    return true;
}

} // namespace

QString boxInput(const QString &typed)
{
    return typed.toUpper();
}

bool ensureFirstUser(Database &db, const Session &session)
{
    Dataset users(db, u"NUser.db");
    users.open();
    if (!users.isEmpty())
        return false;
    users.insert();
    users.setValue(u"USERID", QString::fromLatin1(SupervisorId));
    users.setValue(u"PASSWORD", storedPassword(QString::fromLatin1(DefaultPassword)));
    users.setValue(u"TYPE", QStringLiteral("U"));
    users.setValue(u"ADMIN", true);
    users.setValue(u"ACCESSDATE", session.today);
    users.setValue(u"ACCESSTIME", QTime::currentTime());
    stampRecord(users, session);
    try {
        users.post();
    } catch (const DbError &e) {
        if (e.kind() == DbError::Kind::DuplicateKey)
            return false; // another workstation created the first user meanwhile
        throw;
    }
    return true;
}

UserOutcome logOn(Database &db, Session &session, Prompter &prompter, const QString &userId,
                  const QString &password)
{
    ensureFirstUser(db, session);
    const QString id = boxInput(userId);
    const std::optional<QString> stored = storedPasswordOf(db, id);
    if (!stored)
        return refuse(prompter, UserOutcome::NoUser);
    if (!passwordMatches(boxInput(password), *stored))
        return refuse(prompter, UserOutcome::WrongPass);
    session.currentUserId = id;
    if (isScrambledPassword(*stored) && !db.isReadOnly())
        storePassword(db, session, id, boxInput(password));
    return UserOutcome::Done;
}

UserOutcome changePassword(Database &db, const Session &session, Prompter &prompter, const QString &userId,
                           const QString &oldPassword, const QString &newPassword, const QString &verify)
{
    const QString id = boxInput(userId);
    const std::optional<QString> stored = storedPasswordOf(db, id);
    if (!stored)
        return refuse(prompter, UserOutcome::NoUser);
    if (!passwordMatches(boxInput(oldPassword), *stored))
        return refuse(prompter, UserOutcome::WrongPass);
    const QString password = boxInput(newPassword);
    if (password != boxInput(verify))
        return refuse(prompter, UserOutcome::WrongVer);
    if (password.size() > MaxPasswordLength)
        return refuseTooLong(prompter, QStringLiteral("password"), MaxPasswordLength);
    if (!storePassword(db, session, id, password))
        return refuse(prompter, UserOutcome::NoUser); // deleted by another workstation meanwhile
    return UserOutcome::Done;
}
