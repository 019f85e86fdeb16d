// Apply of cached updates: the pending inserts, changes and deletes of several datasets are
// written in one database transaction, dataset by dataset in the order given (deletes, then
// changes, then inserts, so a key given up can be taken again), then the datasets' pending
// set-based changes (balances moved as deltas) in the same order. All or nothing: on any failure
// the transaction is rolled back, every cache stays pending and the error reaches the caller;
// a transaction the server ended for crossing another's write is run again first (see
// Database::writeTransaction). After the commit the caches are empty.
#pragma once

#include <QVector>

class Database;
class Dataset;

class CachedApply {
public:
    static void apply(Database &db, const QVector<Dataset *> &datasets);
    // Drops the pending updates of every dataset; the stored rows are untouched.
    static void cancel(const QVector<Dataset *> &datasets);
};
