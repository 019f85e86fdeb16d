#include "books/recordstamp.h"

#include "store/dataset.h"
#include "store/session.h"

#include <QTime>

void stampRecord(Dataset &record, const Session &session)
{
    record.setValue(u"ModifiedBy", session.currentUserId);
    record.setValue(u"ModifiedDate", stampMoment(session));
}

QDateTime stampMoment(const Session &session)
{
    return session.stampTime ? *session.stampTime : QDateTime(session.today, QTime::currentTime());
}

void holdStampMoment(Session &session)
{
    session.stampTime = QDateTime(session.today, QTime::currentTime());
}
