// Emptying the books, keeping what a new year or a new start needs. Emptying the transactions
// removes every voucher, journal and trading document of both products and brings every balance
// back to its opening: the chart, the balance rows, customers and vendors, the opening invoices
// and stock on hand. Clearing all data removes everything but the users and their rights. Both
// ask twice, keep a safety copy of the books first, and run in one transaction: a failure leaves
// the books as they were. The accounting year is asked for afterwards by the front end.
#pragma once

#include <QString>

class Database;
class Prompter;
struct Session;

struct EmptyOutcome {
    enum class Result { Done, Declined };
    Result result = Result::Declined;
    QString safetyCopy; // the books as they were, when done
};

// Asks "ClearAllTransation" and "ClearAllTransation2"; anything but two Yes answers changes nothing.
EmptyOutcome emptyAllTransactions(Database &db, const Session &session, Prompter &prompter);

// Asks "ClearAllData" and "ClearAllData2" likewise.
EmptyOutcome clearAllData(Database &db, Prompter &prompter);
