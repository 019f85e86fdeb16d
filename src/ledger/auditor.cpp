// The transaction auditor's run: its steps in order, each in a transaction of its own (see auditor.h).
#include "ledger/auditor.h"

#include "books/recordstamp.h"
#include "ledger/auditsteps.h"
#include "ledger/closingstock.h"
#include "ledger/periods.h"
#include "reports/export/wholefile.h"
#include "store/database.h"
#include "store/prompter.h"
#include "store/session.h"

#include <QDir>
#include <QFileInfo>
#include <functional>

namespace auditor {

// The fields follow PartySide's order: opening table, open-item table, payment table, document
// table, party table and party field. checkOpenings puts the opening table, open-item table and
// party field into its SQL unquoted.
const PartySide Receivable{"aropen", "Arunpay", "ARPAID", "INVOICE", "client", "ClientCode"};
const PartySide Payable{"ApOpen", "ApUnpay", "ApPaid", "PURCHASE", "vendor", "VendorCode"};

int Repairs::total() const
{
    // Each step adds to its own counter through AuditRun::repairs, and this sums all eleven.
    return openingItemsAdded + openingItemsRemoved + journalRowsRemoved + journalRowsAdded + stockJournalRowsRemoved +
           paidAmountsCorrected + partyBalancesCorrected + stockItemsCorrected + balanceRowsAdded +
           balanceRowsCorrected + runningBalancesCorrected;
}

QString AuditRun::text(const QString &key) const
{
    return texts.text(key);
}

void AuditRun::heading(const QString &key) const
{
    observer.log(text(key));
}

void AuditRun::subHeading(const QString &key) const
{
    observer.log(QStringLiteral("   -") + text(key));
}

void AuditRun::repair(const QString &key, const QString &what) const
{
    // The key's text should carry a %1 marker for what to appear. The five spaces mark a repair
    // line in the log.
    observer.log(QStringLiteral("     ") + text(key).arg(what));
}

void AuditRun::status(const QString &key, const QString &what, int position, int count) const
{
    // Callers pass position counting from 1 and count as the number of records walked.
    observer.status(text(key).arg(what), position, count);
}

bool sisterProductPresent(const QString &programFolder)
{
    const QDir dir(programFolder);
    // True when either file exists in the folder. Nothing else about the folder is checked.
    return QFileInfo::exists(dir.filePath(QStringLiteral("Nuvar2.exe"))) ||
           QFileInfo::exists(dir.filePath(QStringLiteral("Malvo.exe")));
}

namespace {

// One step, all or nothing.
void inTransaction(Database &db, const std::function<void()> &step)
{
    Transaction tx(db);
    step();
    // An exception from step skips commit and propagates, so steps committed before this one stay
    // written.
    tx.commit();
}

// The link checks run before the recomputations, so paid amounts and balances see the open items
// and journal rows those checks added or removed.
void runSteps(AuditRun &run, const Checks &checks)
{
    Database &db = run.db;
    if (checks.customerOpenings)
        inTransaction(db, [&] {
            checkOpenings(run, Receivable, QStringLiteral("ClientOpening"), QStringLiteral("ClientOpeningNo"),
                          QStringLiteral("AddClientOpenInvoice"), QStringLiteral("ClientOpeningCompleted"));
        });
    if (checks.vendorOpenings)
        inTransaction(db, [&] {
            checkOpenings(run, Payable, QStringLiteral("VendorOpening"), QStringLiteral("VendorOpeningNo"),
                          QStringLiteral("AddVendorOpenInvoice"), QStringLiteral("VendorOpeningCompleted"));
        });
    if (checks.journal)
        inTransaction(db, [&] { checkJournal(run); });
    if (checks.stockJournal)
        inTransaction(db, [&] { checkStockJournal(run); });

    // Steps 5 to 8: each side's paid amounts, then its parties' balances, which read them.
    struct PartySteps {
        const PartySide &side;
        const char *paid, *paidStatus, *paidDone, *balances, *balanceStatus, *balancesDone;
    };
    // Receivable before Payable. Within each side the paid amounts come first, because the balance
    // step reads them.
    for (const PartySteps &s : {PartySteps{Receivable, "InvPayment", "RecalInvPayment", "InvPaymentCompleted", "ClientBal",
                                           "RecalClientCode", "ClientBalCompleted"},
                                PartySteps{Payable, "PurPayment", "RecalPurPayment", "PurPaymentCompleted", "VendorBal",
                                           "RecalVendorCode", "VendorBalCompleted"}}) {
        inTransaction(db, [&] {
            run.heading(QString::fromLatin1(s.paid));
            recomputePaid(run, s.side, QString::fromLatin1(s.paidStatus));
            run.heading(QString::fromLatin1(s.paidDone));
        });
        // A separate transaction, so a failing balance step still keeps the paid amounts already
        // committed.
        inTransaction(db, [&] {
            run.heading(QString::fromLatin1(s.balances));
            recomputePartyBalances(run, s.side, QString::fromLatin1(s.balanceStatus));
            run.heading(QString::fromLatin1(s.balancesDone));
        });
    }
    // Stock and accounts are recomputed on every run, whatever the Checks say.
    inTransaction(db, [&] { recomputeStock(run); });
    inTransaction(db, [&] { recomputeAccounts(run); });
}

} // namespace

Repairs run(Database &db, const Session &session, const Prompter &texts, const Checks &checks, Observer &observer)
{
    Repairs repairs;
    // AuditRun holds a reference to the local repairs, so the steps' counts land in what this
    // returns. The time stamp is text with a literal "T", no fraction and no zone.
    AuditRun audit{db,
                   texts,
                   observer,
                   repairs,
                   session.currentUserId,
                   stampMoment(session).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")),
                   closingstock::account(db),
                   periods::periodCount(db)};
    try {
        runSteps(audit, checks);
    } catch (...) {
        // The log still ends with "Completed" before the failure is rethrown. The counts gathered
        // so far do not reach the caller.
        audit.heading(QStringLiteral("Completed"));
        throw;
    }
    audit.heading(QStringLiteral("Completed"));
    return repairs;
}

void saveLog(const QStringList &lines, const QString &path)
{
    QByteArray text;
    for (const QString &line : lines)
        text += line.toUtf8() + '\n';
    writeWholeFile(path, text);
}

} // namespace auditor
