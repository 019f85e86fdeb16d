// The record stamp: a record going into insert or edit gets the logged-on user's ID and the
// current date and time in ModifiedBy and ModifiedDate.
#pragma once

#include <QDateTime>

class Dataset;
struct Session;

void stampRecord(Dataset &record, const Session &session);

// The moment a stamp records: the session's stamp moment while a voucher holds one, else the
// session's "today" (so a run with a set date stamps that date) at the clock's time.
[[nodiscard]] QDateTime stampMoment(const Session &session);

// Holds one stamp moment for every record of the voucher being entered (reading the clock and the
// time zone once), until session.stampTime is reset.
void holdStampMoment(Session &session);
