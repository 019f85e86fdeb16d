#include "shell/rights.h"

#include "shell/logon.h"
#include "shell/useroutcome.h"
#include "store/database.h"
#include "store/prompter.h"
#include "store/query.h"
#include "store/session.h"

#include <array>

namespace {

constexpr std::array<const char *, 5> FieldNames = {"Read", "New", "Edit", "Delete", "Approve"};

} // namespace

QString rightField(Right right)
{
    return QString::fromLatin1(FieldNames[static_cast<size_t>(right)]);
}

std::optional<Right> rightFromName(const QString &name)
{
    for (size_t i = 0; i < FieldNames.size(); ++i)
        if (name.compare(QLatin1String(FieldNames[i]), Qt::CaseInsensitive) == 0)
            return static_cast<Right>(i);
    return std::nullopt;
}

bool hasRight(Database &db, const QString &userId, int functionId, Right right)
{
    // Rows of the sister product's functions are not this program's rights.
    Query q(db, QStringLiteral("SELECT %1 FROM %2 WHERE \"UserID\" = :UserID AND \"FID\" = :FID AND \"GL\" = :GL")
                    .arg(Database::quote(rightField(right)), Database::quote(db.table(u"NRight.db").sqlName)));
    q.setParam(QStringLiteral("UserID"), userId);
    q.setParam(QStringLiteral("FID"), functionId);
    q.setParam(QStringLiteral("GL"), true);
    q.open();
    return !q.eof() && q.value(rightField(right)).toLongLong() != 0;
}

bool HasReadRight(Database &db, const Session &session, int functionId)
{
    return hasRight(db, session.currentUserId, functionId, Right::Read);
}

bool HasNewRight(Database &db, const Session &session, int functionId)
{
    return hasRight(db, session.currentUserId, functionId, Right::New);
}

bool HasEditRight(Database &db, const Session &session, int functionId)
{
    return hasRight(db, session.currentUserId, functionId, Right::Edit);
}

bool HasDeleteRight(Database &db, const Session &session, int functionId)
{
    return hasRight(db, session.currentUserId, functionId, Right::Delete);
}

bool rightsGate(Database &db, const Session &session, Prompter &prompter, int functionId, Right right)
{
    if (session.currentUserId == QLatin1String(SupervisorId) ||
        hasRight(db, session.currentUserId, functionId, right))
        return true;
    refuse(prompter, UserOutcome::NoRight);
    return false;
}
