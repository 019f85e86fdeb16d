// The record stamp: a record going into insert or edit gets the logged-on user's ID and the
// current date and time in ModifiedBy and ModifiedDate.
#pragma once

#include <QDateTime>

class Dataset;
struct Session;

void stampRecord(Dataset &record, const Session &session);

// The moment a stamp records: the session's "today" (so a run with a set date stamps that date) at
// the session's stamp time, or the clock's time when none is set.
[[nodiscard]] QDateTime stampMoment(const Session &session);
