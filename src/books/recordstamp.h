// The record stamp: a record going into insert or edit gets the logged-on user's ID and the
// current date and time in ModifiedBy and ModifiedDate.
#pragma once

class Dataset;
struct Session;

void stampRecord(Dataset &record, const Session &session);
