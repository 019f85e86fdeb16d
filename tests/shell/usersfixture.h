// Books with a user table for logon, rights and user administration tests: the supervisor is
// logged on, messages are recorded, and a rights row of the sister product can be planted.
#pragma once

#include "shell/logon.h"
#include "shell/useradmin.h"
#include "store/database.h"
#include "store/session.h"
#include "support/qtprinters.h"
#include "support/scriptedprompter.h"
#include "support/tempbooks.h"

#include <gtest/gtest.h>

class UsersFixture : public ::testing::Test {
protected:
    UsersFixture()
    {
        ensureFirstUser(books.db(), session);
        session.currentUserId = QString::fromLatin1(SupervisorId);
    }

    Database &db() { return books.db(); }

    void addUserAsSupervisor(const QString &id, const QString &password = QStringLiteral("PW"))
    {
        const QString was = session.currentUserId;
        session.currentUserId = QString::fromLatin1(SupervisorId);
        ASSERT_EQ(addUser(db(), session, prompter, id, password, password), UserOutcome::Done);
        session.currentUserId = was;
    }

    void grantAsSupervisor(const QString &id, int functionId, const QList<Right> &rights, bool on = true)
    {
        const QString was = session.currentUserId;
        session.currentUserId = QString::fromLatin1(SupervisorId);
        ASSERT_EQ(setRights(db(), session, prompter, id, functionId, rights, on), UserOutcome::Done);
        session.currentUserId = was;
    }

    // A row the sister product keeps for the user: every right, but not a function of ours.
    void plantSisterRow(const QString &id, int functionId)
    {
        db().exec(QStringLiteral("INSERT INTO \"NRight\" (\"UserID\", \"FID\", \"Name\", \"Read\", \"New\", \"Edit\", "
                                 "\"Delete\", \"GL\", \"INV\") VALUES (?, ?, 'Stock Take', 1, 1, 1, 1, 0, 1)"),
                  {id, functionId});
    }

    int rightsRowsOf(const QString &id)
    {
        SqlResult q = db().exec(QStringLiteral("SELECT COUNT(*) FROM \"NRight\" WHERE \"UserID\" = ?"), {id});
        return q.next() ? q.value(0).toInt() : -1;
    }

    TempBooks books;
    Session session;
    ScriptedPrompter prompter;
};
