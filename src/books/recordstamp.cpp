#include "books/recordstamp.h"

#include "store/dataset.h"
#include "store/session.h"

#include <QTime>

void stampRecord(Dataset &record, const Session &session)
{
    record.setValue(u"ModifiedBy", session.currentUserId);
    // The session's "today", so a run with a set date stamps that date.
    record.setValue(u"ModifiedDate", QDateTime(session.today, QTime::currentTime()));
}
