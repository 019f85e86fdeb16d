// The rules of income and expense vouchers (IV.db/IVItem.DB, EV.db/EVItem.DB): one-sided cash
// vouchers whose header debits (income) or credits (expense) one bank account with the amount
// received or paid, and whose lines take the other side on the accounts it is for. Lines move
// their balances and journal rows as they are posted; the header's own effect and journal row
// (line number 0) move when the header is posted. Everything stays in this workstation's caches
// until the header is posted or deleted, then it is written in one transaction.
#pragma once

#include "base/money.h"
#include "books/voucherkinds.h"

#include <QString>

class MasterData;
class Dataset;

class IncomeExpenseRules {
public:
    IncomeExpenseRules(MasterData &md, VoucherKind kind); // Income or Expense

    // Writes the cached changes of the header, the lines, the balance rows, the chart's running
    // balances and the journal in one transaction; on failure nothing is written and they stay
    // pending.
    void applyUpdates();
    void discardUpdates();

private:
    // An account, a period and an amount on the voucher's own side, as they were when the header
    // or the line went into edit; absent for a new one.
    struct Effect {
        bool present = false;
        QString account;
        QString period;
        Money amount;
        Money entered; // a line's amount as typed
    };

    void attachHeader();
    void attachLines();
    void afterHeaderPost(Dataset &header);
    void beforeHeaderDelete(Dataset &header);
    void beforeLinePost(Dataset &line);
    void afterLinePost(Dataset &line);
    void beforeLineDelete(Dataset &line);
    void sumLines();
    void addToTotals(Money side, Money entered);
    // Takes the old effect off and puts the new one on; sign +1 posts the amount as a debit.
    void moveEffect(const Effect &old, const Effect &now, int sign);
    void writeJournal(const Dataset &source, double itemNo, const QString &account, const QString &remark,
                      Money amount, const QString &side);
    [[nodiscard]] Effect headerEffect(const Dataset &header) const;
    [[nodiscard]] Effect lineEffect(const Dataset &line) const;

    MasterData &m_md;
    const VoucherLayout &m_layout;
    Dataset &m_header;
    Dataset &m_lines;
    Effect m_oldHeader;
    Effect m_oldLine;
};
