// Entering a customer or a vendor without a window: what the customer and vendor file windows'
// buttons do, for the windows and the command line alike. Add proposes the next code and starts
// a record with its defaults; Edit puts the current record into edit; the opening invoices are
// rows of the data module's opening dataset, kept in step with the party's opening and current
// balance; Save writes the record, its opening rows and their open items in ONE transaction;
// Cancel drops all of it; Delete removes a party that owes and is owed nothing.
//
// Add, Edit and Delete pass the rights gate of the twin's function (21000 customers, 22000
// vendors) and Edit and Delete ask their question ("EditRecord", "DeleteRecord" with the code).
// "AbortRecord" is the window's question before it calls cancel(). Every refusal has told the
// user why through the prompter.
#pragma once

#include "base/money.h"
#include "receivables/partyfile.h"
#include "receivables/referencefiles.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <optional>

class Dataset;
class MasterData;
enum class Right;

// What a command came to, as for every master file: done, refused, or a No to its question.
using PartyOutcome = referencefiles::Outcome;

// The fields of an opening invoice row a command gives; absent ones stay as they are (a new row:
// as the rules start it).
struct OpeningInvoice {
    std::optional<QString> invoiceNo;
    std::optional<QDate> date;    // an invalid date: empty, so the rule makes it today
    std::optional<QDate> due;     // an invalid date: empty, so the rule makes it the invoice date
    std::optional<QString> currency;
    std::optional<double> rate;
    std::optional<Money> amount;  // ForeignItemTotal
    std::optional<Money> paid;    // ForPaid
};

class PartyEntry {
public:
    PartyEntry(MasterData &md, PartyKind kind);
    // A party still being added or edited is cancelled.
    ~PartyEntry();
    PartyEntry(const PartyEntry &) = delete;
    PartyEntry &operator=(const PartyEntry &) = delete;

    [[nodiscard]] const PartyFile &file() const { return m_file; }
    // From Add or Edit until Save has written everything or Cancel has dropped it.
    [[nodiscard]] bool isEditing() const { return m_active; }
    [[nodiscard]] bool isAdding() const;
    // The data module's party record (taClient / taVendor); the window binds its fields to it
    // and sets the plain fields (names, address, terms ...) there.
    [[nodiscard]] Dataset &party() const;
    [[nodiscard]] QString code() const;

    // Makes the party with this code current (browse); false when there is none.
    bool find(const QString &code);

    // "&Add" (New right): a record under the proposed code ("A0001" on an empty table, else the
    // highest code advanced), created today, active, pay type "1", in the local currency, with
    // zero balances and credit limit.
    PartyOutcome add();
    // The code box of a new record left: a code another party holds shows "UsedBy" with it and
    // is replaced by the first free code after it. Empty text keeps the proposed code. Opening
    // invoices entered before follow the new code with their open items.
    void setCode(const QString &typed);
    // The English or Chinese name box left while adding: when another party has the English
    // name, "OldName" with its code asks Yes/No. True when the user answered Yes (back to the
    // name); nothing is refused either way.
    bool nameIsTaken();
    // The search button while adding: copies the copied fields of the party with this code into
    // the new record; "NoRecord" when there is none.
    PartyOutcome copyFrom(const QString &code);

    // "&Edit" of the party with this code (Edit right): "NoRecord" when there is none, then
    // "EditRecord"; the opening balance is remembered for the current balance.
    PartyOutcome edit(const QString &code);

    // --- opening invoices: only while adding or editing ---
    // The opening rows of this party, ready for a grid that adds, changes and deletes them
    // directly (the rules hold on the dataset); call closeOpenings() when the grid closes.
    // Throws std::logic_error unless adding or editing.
    Dataset &openOpenings();
    // Posts a row still in edit, then OpeningBal := the sum of (ItemTotal - Paid) over the rows,
    // which moves CurrentBal by the change; the rows lose their filter.
    void closeOpenings();
    // One row, for commands: added (Refused with "UsedBy" for a number among the open items),
    // changed or deleted by invoice number ("NoRecord" for a row the party does not have). Each
    // recomputes the balances as closeOpenings() does. A row without invoice number is dropped
    // and counts as Done.
    PartyOutcome addOpening(const OpeningInvoice &row);
    PartyOutcome changeOpening(const QString &invoiceNo, const OpeningInvoice &changes);
    PartyOutcome deleteOpening(const QString &invoiceNo);

    // "&Save": "InputCode" without a code, "InputName" without an English name; a new record
    // whose code is taken by now gets "UsedBy" and the next free code; an opening invoice number
    // another party's open item has by now is refused ("UsedBy" with the number), all of it
    // pending. Writes the record, its opening rows and their open items in one transaction; a
    // failing write throws and all of it stays pending: save again or cancel.
    PartyOutcome save();
    // "&Cancel": drops the record's changes, its opening rows and their open items.
    void cancel();
    // "&Delete" of the party with this code (Delete right): "NoRecord" when there is none,
    // "HaveBal" with the code for any current balance other than zero, then "DeleteRecord".
    // Its opening invoices and open items stay.
    PartyOutcome remove(const QString &code);

private:
    [[nodiscard]] Dataset &rows() const;
    [[nodiscard]] Dataset &openItems() const;
    bool passes(Right right) const;
    PartyOutcome refuse(const QString &key, const QString &arg = {}) const;
    void beginChanges();
    void endChanges();
    bool findOpening(const QString &invoiceNo);
    void fill(const OpeningInvoice &row);
    PartyOutcome postOpening();
    void takeOpeningBalance();
    QString invoiceTakenElsewhere();

    MasterData &m_md;
    const PartyFile &m_file;
    bool m_active = false;
};
