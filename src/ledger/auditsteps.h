// The steps of the transaction auditor (see auditor.h) and what they share: the books, the
// texts, the log and the stamp their writes carry. Links between records are checked in
// auditlinks.cpp, figures recomputed in auditfigures.cpp.
#pragma once

#include "ledger/auditor.h"

#include <QString>

namespace auditor {

struct AuditRun {
    Database &db;
    const Prompter &texts;
    Observer &observer;
    Repairs &repairs;
    QString user; // ModifiedBy of the records written
    QString now;  // ModifiedDate of the records written, as stored
    QString closingStockAccount;
    int periodCount = 12;

    [[nodiscard]] QString text(const QString &key) const;
    void heading(const QString &key) const;    // a step's heading or completion line
    void subHeading(const QString &key) const; // "   -" and the text
    void repair(const QString &key, const QString &what) const; // five spaces and the text with what
    void status(const QString &key, const QString &what, int position, int count) const;
};

// Which of the two sides an open-item step works on.
struct PartySide {
    const char *openingTable;  // opening invoices typed in the party's window
    const char *openItemTable; // open items
    const char *paymentTable;  // payment lines
    const char *documentTable; // the sister product's invoices, with their deposits
    const char *partyTable;
    const char *partyField;
};
extern const PartySide Receivable;
extern const PartySide Payable;

// Steps 1 and 2: opening invoices and their open items.
void checkOpenings(AuditRun &run, const PartySide &side, const QString &headingKey, const QString &statusKey,
                   const QString &addKey, const QString &completedKey);
// Step 3: the journal against the transfer voucher lines.
void checkJournal(AuditRun &run);
// Step 4: the stock journal against its source documents.
void checkStockJournal(AuditRun &run);

// Steps 5 and 7: the paid amounts of open items from their payment lines.
void recomputePaid(AuditRun &run, const PartySide &side, const QString &statusKey);
// Steps 6 and 8: each party's balance from its open items.
void recomputePartyBalances(AuditRun &run, const PartySide &side, const QString &statusKey);
// Step 9: stock on hand from the opening stock and the stock journal.
void recomputeStock(AuditRun &run);
// Step 10: balance rows and running balances from the journal.
void recomputeAccounts(AuditRun &run);

} // namespace auditor
