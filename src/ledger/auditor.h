// The transaction auditor: rebuilds the figures derived from the transactions and repairs the
// links between records, so that balances that drifted (an interrupted posting, edits outside the
// program) are right again. In order: opening invoices against open items (customers, vendors),
// the journal against the transfer voucher lines, the stock journal against its documents, then
// always the paid amounts of open items, customer and vendor balances, stock on hand and every
// account's period and year-to-date balances from the journal (the closing stock account, set
// by hand, excepted). Each step works over whole tables in one statement or one read, and is
// written in one transaction of its own: a failure keeps the steps before it and leaves no step
// half done. Every repair is written to the log.
#pragma once

#include <QString>
#include <QStringList>

class Database;
class Prompter;
struct Session;

namespace auditor {

inline constexpr int AuditorFunction = 97000;

// The four check boxes of the window; the other steps always run.
struct Checks {
    bool customerOpenings = true;
    bool vendorOpenings = true;
    bool journal = true;
    bool stockJournal = true;
};

// The stock journal is worth checking only where the sister inventory products write it: their
// program files ("Nuvar2.exe", "Malvo.exe") stand beside this program.
[[nodiscard]] bool sisterProductPresent(const QString &programFolder);

// Told as the run goes on: log lines (headings, "   -" sub-headings, "     " repairs) and the
// status line with the record at hand and its place among those walked.
class Observer {
public:
    virtual ~Observer() = default;
    virtual void log(const QString &line) = 0;
    virtual void status(const QString &text, int position, int count) = 0;
};

// What the run changed, by kind of record.
struct Repairs {
    int openingItemsAdded = 0;   // open items written for opening invoices that had none
    int openingItemsRemoved = 0; // opening-type open items without their opening invoice
    int journalRowsRemoved = 0;  // "Gl" journal rows without their voucher line
    int journalRowsAdded = 0;    // journal rows written for voucher lines that had none
    int stockJournalRowsRemoved = 0;
    int paidAmountsCorrected = 0; // open items, receivable and payable
    int partyBalancesCorrected = 0; // customers and vendors
    int stockItemsCorrected = 0;
    int balanceRowsAdded = 0;
    int balanceRowsCorrected = 0;
    int runningBalancesCorrected = 0; // chart accounts
    [[nodiscard]] int total() const;
};

// Runs the checks and recomputations, texts in the prompter's language. The log ends with
// "Completed" also when a step fails; the failure (DbError) then reaches the caller, the steps
// before it kept.
Repairs run(Database &db, const Session &session, const Prompter &texts, const Checks &checks, Observer &observer);

// "Save Log": the lines as plain text, one a line, written whole or not at all; throws
// ExportError naming the file when it cannot be written.
void saveLog(const QStringList &lines, const QString &path);

} // namespace auditor
