/*
 * Carries out the chart window's commands on the MasterData's taACChart dataset and returns an
 * Outcome for each. A command first passes its rights gate, then checks the dataset's state and
 * contents, then asks the prompter before it changes the dataset. New codes come from the Accounts
 * series through the shared code-series functions. Saving re-checks a new code against the stored
 * chart, because another workstation may have taken it. Saving and deleting write inside a
 * Transaction, and deleting reads the stored running balance inside that same transaction before
 * it removes the account.
 */
#include "ledger/chartofaccounts.h"

#include "books/masterfilecodes.h"

#include "base/codeincrement.h"
#include "shell/rights.h"
#include "store/database.h"
#include "store/dataset.h"
#include "books/masterdata.h"
#include "store/prompter.h"
#include "store/query.h"

namespace chartofaccounts {

namespace {

// Shows the message and yields Refused, so a check can tell the user why and return in one
// statement.
Outcome refuse(Prompter &prompter, const Message &m)
{
    prompter.show(m);
    return Outcome::Refused;
}

// A false result becomes Refused in the caller with no further message from this file.
bool passes(MasterData &md, Right right)
{
    return rightsGate(md.database(), md.session(), md.prompter(), ChartFunction, right);
}

// The running balance as stored now: another workstation may have posted to the account since
// this one read it.
Money storedRunningBalance(Database &db, const QString &code)
{
    // The table's SQL name is looked up from "acchart.db" and every identifier is quoted, while
    // the code itself is bound as a parameter.
    Query q(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :AccountCode")
                    .arg(Database::quote(QStringLiteral("CurrentBal")), Database::quote(db.table(u"acchart.db").sqlName),
                         Database::quote(QStringLiteral("AccountCode"))));
    q.setParam(QStringLiteral("AccountCode"), code);
    q.open();
    // Reads the stored row rather than the dataset's field, which may be older than what other
    // workstations posted.
    return q.money(u"CurrentBal");
}

} // namespace

const QStringList &accountTypes()
{
    // Kept in the window's order, not sorted: "15" comes before "10".
    static const QStringList types{QStringLiteral("15"), QStringLiteral("10"), QStringLiteral("18"), QStringLiteral("20"),
                                   QStringLiteral("30"), QStringLiteral("35"), QStringLiteral("40"), QStringLiteral("45"),
                                   QStringLiteral("50"), QStringLiteral("55"), QStringLiteral("60"), QStringLiteral("65"),
                                   QStringLiteral("70"), QStringLiteral("80"), QStringLiteral("90")};
    return types;
}

// Codes in the acchart.db AccountCode column, starting at "1001" and at most MaxCodeLength
// characters long.
const CodeSeries Accounts{"acchart.db", "AccountCode", "1001", MaxCodeLength};

QString proposeCode(Database &db)
{
    // The leading :: calls the shared function of that name; without it this function would call
    // itself.
    return ::proposeCode(db, Accounts);
}

QString firstFreeCode(Database &db, const QString &candidate)
{
    return ::firstFreeCode(db, Accounts, candidate);
}

Outcome addAccount(MasterData &md)
{
    if (!passes(md, Right::New))
        return Outcome::Refused;
    // The code is only proposed here, and another workstation may store it before this record is
    // saved, which saveAccount checks.
    const QString code = proposeCode(md.database());
    Dataset &chart = md.taACChart();
    chart.append();
    chart.setValue(u"AccountCode", code);
    chart.setValue(u"Bank", false);
    chart.setValue(u"Type", QStringLiteral("10"));
    return Outcome::Done;
}

Outcome editAccount(MasterData &md)
{
    if (!passes(md, Right::Edit))
        return Outcome::Refused;
    Dataset &chart = md.taACChart();
    // An empty chart is refused before the question, so there is never an EditRecord question
    // without a code.
    if (chart.isEmpty())
        return refuse(md.prompter(), Message::byKey(u"NoRecord"));
    if (!md.prompter().confirm(Message::byKey(u"EditRecord").with(chart.string(u"AccountCode"))))
        return Outcome::Declined;
    chart.edit();
    return Outcome::Done;
}

void leaveCode(MasterData &md)
{
    Dataset &chart = md.taACChart();
    const QString code = chart.string(u"AccountCode");
    // Only a new record with a non-blank code is adjusted, so an edited account keeps its code.
    if (chart.state() != DatasetState::Insert || code.trimmed().isEmpty())
        return;
    const QString free = firstFreeCode(md.database(), code);
    // An unchanged code is not written back.
    if (free != code)
        chart.setValue(u"AccountCode", free);
}

Outcome saveAccount(MasterData &md)
{
    Dataset &chart = md.taACChart();
    Prompter &prompter = md.prompter();
    // A code or name made only of spaces counts as empty. The code is checked before the name.
    if (chart.string(u"AccountCode").trimmed().isEmpty())
        return refuse(prompter, Message::byKey(u"InputCode"));
    if (chart.string(u"AccountName").trimmed().isEmpty())
        return refuse(prompter, Message::byKey(u"InputName"));
    // Checked again at save time, since the check in leaveCode may be out of date by now.
    if (chart.state() == DatasetState::Insert) {
        const QString code = chart.string(u"AccountCode");
        const QString free = firstFreeCode(md.database(), code);
        if (free != code) {
            if (!prompter.confirm(Message::byKey(u"UsedByReplace", Message::Kind::Warning).with(free)))
                return Outcome::Declined;
            chart.setValue(u"AccountCode", free);
        }
    }
    // The account and its balance rows are written together, or not at all.
    Transaction tx(md.database());
    // If post throws, commit is skipped and the exception reaches the caller.
    chart.post();
    tx.commit();
    return Outcome::Done;
}

Outcome cancelAccount(MasterData &md)
{
    Dataset &chart = md.taACChart();
    // With no pending insert or edit there is nothing to drop, so no question is asked.
    if (chart.state() != DatasetState::Insert && chart.state() != DatasetState::Edit)
        return Outcome::Done;
    if (!md.prompter().confirm(Message::byKey(u"AbortRecord")))
        return Outcome::Declined;
    chart.cancel();
    return Outcome::Done;
}

Outcome deleteAccount(MasterData &md)
{
    if (!passes(md, Right::Delete))
        return Outcome::Refused;
    Dataset &chart = md.taACChart();
    if (chart.isEmpty())
        return refuse(md.prompter(), Message::byKey(u"NoRecord"));
    const QString code = chart.string(u"AccountCode");
    if (!md.prompter().confirm(Message::byKey(u"DeleteRecord").with(code)))
        return Outcome::Declined;
    {
        // Tested and deleted in one transaction, so no posting slips in between.
        Transaction tx(md.database());
        // The balance is read and the row removed while one transaction is open. A nonzero balance
        // leaves the block without commit.
        if (storedRunningBalance(md.database(), code).isZero()) {
            chart.remove();
            tx.commit();
            return Outcome::Done;
        }
    }
    // Reached only when the stored balance is not zero. The HaveBal message is shown after the
    // transaction has gone out of scope.
    return refuse(md.prompter(), Message::byKey(u"HaveBal").with(code));
}

} // namespace chartofaccounts
