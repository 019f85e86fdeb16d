/*
 * Administers users through two tables: the users in "NUser.db" and the rights rows in
 * "NRight.db", both addressed by their catalogue SQL names. Each changing operation first passes
 * rightsGate for UserControlFunction with the right it needs. It then puts the ID through boxInput
 * and checks it against the stored users, showing any refusal through the prompter before
 * returning. Writes that span several rows run in one Transaction, committed after the last of
 * them.
 */
#include "shell/useradmin.h"

#include "shell/logon.h"
#include "shell/storedpassword.h"
#include "books/recordstamp.h"
#include "store/database.h"
#include "store/dataset.h"
#include "store/programtable.h"
#include "store/prompter.h"
#include "store/query.h"
#include "store/session.h"

namespace {

// Quotes the SQL name the catalogue holds for a file name, so hand-written statements follow the
// catalogue.
QString sqlTable(Database &db, QStringView name)
{
    return Database::quote(db.table(name).sqlName);
}

// True when a user row has exactly this ID; callers pass it after boxInput, the form addUser
// stores it in.
bool userExists(Database &db, const QString &id)
{
    Query q(db, QStringLiteral("SELECT \"USERID\" FROM %1 WHERE \"USERID\" = :USERID").arg(sqlTable(db, u"NUser.db")));
    q.setParam(QStringLiteral("USERID"), id);
    q.open();
    return !q.eof();
}

// Plain text rather than a message key, so messageKey gives an empty key for NoFunction.
UserOutcome refuseNoFunction(Prompter &prompter, const QString &id, int functionId)
{
    prompter.show(Message::plain(QStringLiteral("User %1 has no rights row for function %2.").arg(id).arg(functionId),
                                 Message::Kind::Warning));
    return UserOutcome::NoFunction;
}

// The rights rows this program shows: those of its own functions.
void showOwnFunctionsOnly(Dataset &rights)
{
    rights.setFilter(QStringLiteral("GL=TRUE"));
}

// Works on the row the dataset stands on: each listed right is set to on, then the row is stamped
// for the session and posted; a right listed twice is just set twice.
void setFlags(Dataset &rights, const Session &session, const QList<Right> &flags, bool on)
{
    rights.edit();
    for (Right r : flags)
        rights.setValue(rightField(r), on);
    stampRecord(rights, session);
    rights.post();
}

} // namespace

QStringList userIds(Database &db)
{
    Query q(db, QStringLiteral("SELECT \"USERID\" FROM %1 ORDER BY \"USERID\"").arg(sqlTable(db, u"NUser.db")));
    q.open();
    QStringList ids;
    for (; !q.eof(); q.next())
        ids << q.string(u"USERID");
    return ids;
}

QVector<FunctionRights> userRights(Database &db, const QString &userId)
{
    Query q(db, QStringLiteral("SELECT \"FID\", \"Name\", \"CName\", \"GName\", \"Read\", \"New\", \"Edit\", \"Delete\", "
                               "\"Approve\" FROM %1 WHERE \"UserID\" = :UserID AND \"GL\" = :GL ORDER BY \"FID\"")
                    .arg(sqlTable(db, u"NRight.db")));
    // Normalised as on entry, so it compares in the form addUser stored.
    q.setParam(QStringLiteral("UserID"), boxInput(userId));
    q.setParam(QStringLiteral("GL"), true);
    q.open();
    QVector<FunctionRights> rows;
    for (; !q.eof(); q.next()) {
        FunctionRights row;
        row.functionId = int(q.integer(u"FID"));
        row.name = q.string(u"Name");
        row.cName = q.string(u"CName");
        row.gName = q.string(u"GName");
        // granted has five entries and index r is read as Right r, so the first five rights name
        // the columns; any non-zero value counts as granted, and O1 to O3 are not read.
        for (size_t r = 0; r < row.granted.size(); ++r)
            row.granted[r] = q.integer(rightField(static_cast<Right>(r))) != 0;
        rows << row;
    }
    return rows;
}

UserOutcome addUser(Database &db, const Session &session, Prompter &prompter, const QString &userId,
                    const QString &password, const QString &verify)
{
    if (!rightsGate(db, session, prompter, UserControlFunction, Right::New))
        return UserOutcome::NoRight;
    const QString id = boxInput(userId);
    if (id.isEmpty())
        return refuse(prompter, UserOutcome::InputUser);
    // An empty ID is reported before its length, and both before the lookup, so no query runs for
    // an ID that cannot be stored.
    if (id.size() > MaxUserIdLength)
        return refuseTooLong(prompter, QStringLiteral("user ID"), MaxUserIdLength);
    if (userExists(db, id))
        return refuse(prompter, UserOutcome::UsedBy, id);
    const QString pin = boxInput(password);
    // Both entries are normalised before comparing, and a mismatch is reported before the
    // password's length.
    if (pin != boxInput(verify))
        return refuse(prompter, UserOutcome::WrongVer);
    if (pin.size() > MaxPasswordLength)
        return refuseTooLong(prompter, QStringLiteral("password"), MaxPasswordLength);

    // Read before the transaction opens; the next line's field definitions name each row's values
    // position by position, as the loop below indexes both by i.
    const QVector<FieldValues> functions = readProgramTable(db.catalogue(), u"Function.db");
    const TableDef &functionTable = *db.catalogue().findInProgramFolder(u"Function.db");

    // The user and all its rights rows, or nothing: a user without rights rows could never
    // be given a right.
    Transaction tx(db);
    Dataset users(db, u"NUser.db");
    users.open();
    users.insert();
    users.setValue(u"USERID", id);
    users.setValue(u"PASSWORD", storedPassword(pin));
    users.setValue(u"TYPE", QStringLiteral("U"));
    stampRecord(users, session);
    try {
        // A refusal below returns before tx.commit, so the user row is not committed.
        users.post();
    } catch (const DbError &e) {
        if (e.kind() == DbError::Kind::DuplicateKey) // another workstation took the ID meanwhile
            return refuse(prompter, UserOutcome::UsedBy, id);
        throw;
    }

    Dataset rights(db, u"NRight.db");
    rights.setRange({id}, {id});
    rights.open();
    for (const FieldValues &function : functions) {
        rights.insert();
        rights.setValue(u"UserID", id);
        // Every field of the function list has its namesake in the rights table (Ship: SHIP).
        for (int i = 0; i < functionTable.fields.size(); ++i)
            rights.setValue(functionTable.fields[i].name, function[i]);
        // Every flag starts false, O1 to O3 included.
        for (const char *flag : {"Read", "New", "Edit", "Delete", "Approve", "O1", "O2", "O3"})
            rights.setValue(QString::fromLatin1(flag), false);
        stampRecord(rights, session);
        rights.post();
    }
    tx.commit();
    return UserOutcome::Done;
}

UserOutcome deleteUser(Database &db, const Session &session, Prompter &prompter, const QString &userId)
{
    if (!rightsGate(db, session, prompter, UserControlFunction, Right::Delete))
        return UserOutcome::NoRight;
    const QString id = boxInput(userId);
    // The checks come before the question, so it is asked only for a user that may be deleted.
    if (id == session.currentUserId)
        return refuse(prompter, UserOutcome::CurUser);
    if (id == QLatin1String(SupervisorId))
        return refuse(prompter, UserOutcome::SuperUser);
    if (!userExists(db, id))
        return refuse(prompter, UserOutcome::NoUser);
    if (!prompter.confirm(Message::byKey(QStringLiteral("DeleteUser")).with(id)))
        return UserOutcome::Declined;

    // Rows of every product go, the sister product's included, so none is left orphaned.
    Transaction tx(db);
    // No GL condition here, unlike the other operations; rights rows go before the user row.
    Query rights(db, QStringLiteral("DELETE FROM %1 WHERE \"UserID\" = :UserID").arg(sqlTable(db, u"NRight.db")));
    rights.setParam(QStringLiteral("UserID"), id);
    rights.exec();
    Query user(db, QStringLiteral("DELETE FROM %1 WHERE \"USERID\" = :USERID").arg(sqlTable(db, u"NUser.db")));
    user.setParam(QStringLiteral("USERID"), id);
    user.exec();
    tx.commit();
    return UserOutcome::Done;
}

UserOutcome setRights(Database &db, const Session &session, Prompter &prompter, const QString &userId,
                      int functionId, const QList<Right> &rights, bool on)
{
    if (!rightsGate(db, session, prompter, UserControlFunction, Right::Edit))
        return UserOutcome::NoRight;
    const QString id = boxInput(userId);
    if (!userExists(db, id))
        return refuse(prompter, UserOutcome::NoUser);
    // Filtered to shown rows, so findKey on user ID and function ID misses a row whose GL is
    // false, and the request ends as NoFunction.
    Dataset row(db, u"NRight.db");
    showOwnFunctionsOnly(row);
    row.open();
    if (!row.findKey({id, functionId}))
        return refuseNoFunction(prompter, id, functionId);
    setFlags(row, session, rights, on);
    return UserOutcome::Done;
}

UserOutcome setRightForAll(Database &db, const Session &session, Prompter &prompter, const QString &userId,
                           Right right, bool on)
{
    if (!rightsGate(db, session, prompter, UserControlFunction, Right::Edit))
        return UserOutcome::NoRight;
    const QString id = boxInput(userId);
    if (!userExists(db, id))
        return refuse(prompter, UserOutcome::NoUser);
    Dataset rows(db, u"NRight.db");
    // The range limits the rows to this user, the filter to shown ones; a user without shown rows
    // ends Done with nothing changed.
    rows.setRange({id}, {id});
    showOwnFunctionsOnly(rows);
    rows.open();
    // Each row is posted on its own inside one transaction, committed after the last.
    Transaction tx(db);
    for (bool more = rows.first(); more; more = rows.next())
        setFlags(rows, session, {right}, on);
    tx.commit();
    return UserOutcome::Done;
}
