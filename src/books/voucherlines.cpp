#include "books/voucherlines.h"

#include "books/recordstamp.h"
#include "books/balanceposting.h"
#include "store/cachedapply.h"
#include "books/chartaccounts.h"
#include "books/currentvoucher.h"
#include "books/documentnumbers.h"
#include "books/journalrows.h"
#include "books/masterdata.h"
#include "store/prompter.h"
#include "store/session.h"

TransferVoucherRules::TransferVoucherRules(MasterData &md) : m_md(md)
{
    attachHeader();
    attachLines();
}

void TransferVoucherRules::attachHeader()
{
    Dataset &gl = m_md.taGl();
    Session &session = m_md.session();
    VoucherMemory &memory = m_md.voucherMemory();

    gl.addCalculatedField(QStringLiteral("Balance"));
    gl.onCalcFields = [](Dataset &h) {
        h.setMoney(u"Balance", h.money(u"TotalDr") - h.money(u"TotalCr"));
    };
    gl.onNewRecord = [&memory](Dataset &h) {
        h.setMoney(u"TotalDr", {});
        h.setMoney(u"TotalCr", {});
        memory.remark.clear();
    };
    gl.beforeInsert = [this, &memory](Dataset &) {
        memory.nextLineNumber = 1;
        m_md.openItemRules().forgetControlAccounts();
    };
    gl.beforeEdit = [this](Dataset &) { m_md.openItemRules().forgetControlAccounts(); };
    gl.afterInsert = [this, &session](Dataset &h) {
        stampRecord(h, session);
        m_md.taGLItem().first(); // the new voucher's lines: none
    };
    gl.afterEdit = [this, &session, &memory](Dataset &h) {
        stampRecord(h, session);
        memory.nextLineNumber = nextLineNumber(m_md.database(), voucherLayout(VoucherKind::Transfer),
                                               h.string(u"VoucherNo"));
        SumGLItems();
    };
    gl.afterPost = [this](Dataset &) { ApplyGLUpdates(); };
    gl.afterCancel = [this](Dataset &) { discardGLUpdates(); };
    gl.beforeDelete = [this](Dataset &) {
        m_md.openItemRules().forgetControlAccounts();
        DeleteAllGLItems();
    };
    gl.afterDelete = [this](Dataset &) { ApplyGLUpdates(); };
}

void TransferVoucherRules::attachLines()
{
    Dataset &items = m_md.taGLItem();
    Session &session = m_md.session();
    VoucherMemory &memory = m_md.voucherMemory();

    items.onNewRecord = [this, &session, &memory](Dataset &line) {
        line.setMoney(u"Dr", {});
        line.setMoney(u"Cr", {});
        m_old = {};
        line.setValue(u"Period", m_md.taGl().value(u"Period"));
        if (!memory.remark.isEmpty())
            line.setValue(u"Remark", memory.remark);
        stampRecord(line, session);
    };
    items.beforeEdit = [this](Dataset &line) { m_old = rememberLine(line); };
    items.afterEdit = [&session](Dataset &line) { stampRecord(line, session); };
    items.beforePost = [this](Dataset &line) { beforeLinePost(line); };
    items.afterPost = [this](Dataset &line) { afterLinePost(line); };
    items.beforeDelete = [this](Dataset &line) { beforeLineDelete(line); };
}

// Before a line is posted:
//  1. a line without account is cancelled: nothing of it is stored or posted; an account not in
//     the chart refuses the post ("NoAccountCode"; lines stored before are re-posted as they are);
//  2. debit and credit both zero: "NoZero", the post is refused;
//  3. the line takes the header's period; a new line the next line number;
//  4. a line with both amounts or a negative one is reduced to one side, by its net amount;
//  5. on a control account, the invoice or payment dialog of a window and the open-item checks
//     (while re-posting instead: a customer's invoice takes the voucher's date); a line whose
//     receivable or payable role changed loses its former effects.
void TransferVoucherRules::beforeLinePost(Dataset &line)
{
    if (line.string(u"AccountCode").isEmpty()) {
        line.cancel();
        abortOperation();
    }
    if (!m_md.session().reposting && !requireChartAccount(m_md.database(), m_md.prompter(), line.string(u"AccountCode")))
        abortOperation();
    Money dr = line.money(u"Dr");
    Money cr = line.money(u"Cr");
    if (dr.isZero() && cr.isZero()) {
        m_md.prompter().show(Message::byKey(QStringLiteral("NoZero"), Message::Kind::Warning));
        abortOperation();
    }
    line.setValue(u"Period", m_md.taGl().value(u"Period"));
    if (line.state() == DatasetState::Insert)
        line.setValue(u"ItemNo", m_md.voucherMemory().nextLineNumber);
    if ((!dr.isZero() && !cr.isZero()) || dr.isNegative() || cr.isNegative()) {
        const Money net = dr - cr;
        const bool debit = net > Money();
        line.setMoney(u"Dr", debit ? net : Money());
        line.setMoney(u"Cr", debit ? Money() : -net);
    }
    OpenItemRules &openItems = m_md.openItemRules();
    if (!m_md.session().reposting) {
        const LineRole role = openItems.roleOf(line.string(u"AccountCode"), line.money(u"Dr"), line.money(u"Cr"));
        const auto &dialog = m_md.lineDetailsDialog();
        if (role != LineRole::None && dialog && !dialog(line, role))
            abortOperation();
        openItems.checkLine(line, m_old);
    } else {
        openItems.followVoucherDate(line);
    }
    openItems.ReleaseLineOpenItems(line, m_old);
}

// After a line is posted: the next line number moves on; the line's balance effect moves, its
// journal row is written, the header totals take the line's change, then its open-item effects. The remembered
// line is cleared and its remark remembered for the next line.
void TransferVoucherRules::afterLinePost(Dataset &line)
{
    VoucherMemory &memory = m_md.voucherMemory();
    ++memory.nextLineNumber;
    PostGLItemBalance();
    WriteGLItemJournal();
    addToTotals(line.money(u"Dr") - m_old.dr, line.money(u"Cr") - m_old.cr);
    m_md.openItemRules().PostLineOpenItems(line, m_old);
    m_old = {};
    memory.remark = line.string(u"Remark").left(50);
}

// Before a line is deleted: its open-item effects first, since they may refuse (an invoice with
// payments), then its total, journal row and balance.
void TransferVoucherRules::beforeLineDelete(Dataset &line)
{
    m_md.openItemRules().ReverseLineOpenItems(line);
    addToTotals(-line.money(u"Dr"), -line.money(u"Cr"));
    DeleteGLItemJournal();
    ReverseGLItemBalance();
}

void TransferVoucherRules::PostGLItemBalance()
{
    Dataset &line = m_md.taGLItem();
    BalancePosting &posting = m_md.balancePosting();
    const QString account = line.string(u"AccountCode");
    const QString period = line.string(u"Period");
    const Money net = line.money(u"Dr") - line.money(u"Cr");
    if (!m_old.present) {
        posting.post(account, period, net);
    } else if (m_old.account == account && m_old.period == period) {
        posting.post(account, period, net - m_old.net());
    } else {
        posting.post(m_old.account, m_old.period, -m_old.net(), BalancePosting::Kind::Reversal);
        posting.post(account, period, net);
    }
}

void TransferVoucherRules::ReverseGLItemBalance()
{
    Dataset &line = m_md.taGLItem();
    m_md.balancePosting().post(line.string(u"AccountCode"), line.string(u"Period"),
                               -(line.money(u"Dr") - line.money(u"Cr")), BalancePosting::Kind::Reversal);
}

void TransferVoucherRules::WriteGLItemJournal()
{
    Dataset &line = m_md.taGLItem();
    writeJournalRow(m_md.taJnl(), {line.string(u"VoucherNo"), line.number(u"ItemNo"),
                                   m_md.taGl().date(u"VoucherDate"), line.string(u"AccountCode"),
                                   line.string(u"Period"), line.string(u"Remark"), line.money(u"Dr"),
                                   line.money(u"Cr"), voucherLayout(VoucherKind::Transfer).journalType});
}

void TransferVoucherRules::DeleteGLItemJournal()
{
    Dataset &line = m_md.taGLItem();
    deleteJournalRow(m_md.taJnl(), line.string(u"VoucherNo"), line.number(u"ItemNo"),
                     voucherLayout(VoucherKind::Transfer).journalType);
}

void TransferVoucherRules::SumGLItems()
{
    Dataset &gl = m_md.taGl();
    if (!gl.isBeingEntered())
        return;
    Money dr, cr;
    forEachLine(m_md.taGLItem(), [&](Dataset &line) {
        dr += line.money(u"Dr");
        cr += line.money(u"Cr");
    });
    gl.setMoney(u"TotalDr", dr);
    gl.setMoney(u"TotalCr", cr);
}

void TransferVoucherRules::addToTotals(Money dr, Money cr)
{
    Dataset &gl = m_md.taGl();
    if (!gl.isBeingEntered())
        return;
    gl.setMoney(u"TotalDr", gl.money(u"TotalDr") + dr);
    gl.setMoney(u"TotalCr", gl.money(u"TotalCr") + cr);
}

void TransferVoucherRules::DeleteAllGLItems()
{
    deleteAllLines(m_md.taGLItem());
}

namespace {

QVector<Dataset *> voucherTables(MasterData &md)
{
    return {&md.taGl(),      &md.taGLItem(),     &md.taACBal(),      &md.taACChartCurBal(), &md.taJnl(),
            &md.taArJnl(),   &md.taArUnpaid(),   &md.ClientSearch(), &md.taApJnl(),         &md.taApUnpaid(),
            &md.VendorSearch(), &md.taArPaidItem(), &md.taApPaidItem()};
}

} // namespace

void TransferVoucherRules::ApplyGLUpdates()
{
    CachedApply::apply(m_md.database(), voucherTables(m_md));
    m_md.voucherMemory().reservedInvoices.clear();
}

void TransferVoucherRules::discardGLUpdates()
{
    CachedApply::cancel(voucherTables(m_md));
    QList<VoucherMemory::ReservedNumber> &reserved = m_md.voucherMemory().reservedInvoices;
    while (!reserved.isEmpty()) {
        const VoucherMemory::ReservedNumber r = reserved.takeLast();
        documentnumbers::handBack(m_md.database(), m_md.session(), r.series, r.number);
    }
}
