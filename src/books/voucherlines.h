// The rules of transfer vouchers (gl.db, glitem.db): every line that is posted, changed or
// deleted moves its account's balances and its journal row at once, into this workstation's
// caches, and the voucher's header totals follow; posting or deleting the header writes all of it
// in one transaction, cancelling the header drops it. The rules hang on the data module's
// datasets taGl and taGLItem, so they hold whichever window or command changes a voucher.
#pragma once

#include "books/openitemrules.h"

class MasterData;
class Dataset;

class TransferVoucherRules {
public:
    explicit TransferVoucherRules(MasterData &md);

    // Moves the current line's effect after a post: the effect it had before (remembered account,
    // period and net amount; none for a new line) comes off, its new effect goes on. With account
    // and period unchanged this is one balance posting of the difference.
    void PostGLItemBalance();
    // Takes the current line's effect off before it is deleted.
    void ReverseGLItemBalance();
    // Inserts or overwrites the current line's journal row.
    void WriteGLItemJournal();
    void DeleteGLItemJournal();
    // While the header is being edited: its totals from the lines (taken once as the edit
    // starts; each line's post and delete then adds its change, so a voucher of many lines costs
    // in proportion to its lines).
    void SumGLItems();
    // Deletes every line of the current header, each through the line rules.
    void DeleteAllGLItems();
    // Writes the cached changes of the voucher and everything its lines moved in one transaction:
    // gl.db, glitem.db, ACBal.db, acchart.db, Jnl.db, Arjnl.DB, Arunpay.DB, client.DB, ApJnl.db,
    // ApUnpay.db, vendor.DB, ARPAID.DB, APPAID.DB. On failure nothing is written and the changes
    // stay pending; on success the caches are empty.
    void ApplyGLUpdates();
    // Drops the cached changes of the same thirteen tables.
    void discardGLUpdates();

    [[nodiscard]] const RememberedLine &rememberedLine() const { return m_old; }

private:
    void attachHeader();
    void attachLines();
    void beforeLinePost(Dataset &line);
    void afterLinePost(Dataset &line);
    void beforeLineDelete(Dataset &line);
    void addToTotals(Money dr, Money cr);

    MasterData &m_md;
    RememberedLine m_old; // the line as it was when it went into edit
};
