#include "books/incomeexpenserules.h"

#include "books/recordstamp.h"
#include "books/balanceposting.h"
#include "store/cachedapply.h"
#include "books/chartaccounts.h"
#include "books/currentvoucher.h"
#include "books/journalrows.h"
#include "books/masterdata.h"
#include "store/session.h"

namespace {

Money withSign(Money m, int sign)
{
    return sign < 0 ? -m : m;
}

} // namespace

IncomeExpenseRules::IncomeExpenseRules(MasterData &md, VoucherKind kind)
    : m_md(md), m_layout(voucherLayout(kind)), m_header(md.voucherHeader(kind)), m_lines(md.voucherLines(kind))
{
    attachHeader();
    attachLines();
}

IncomeExpenseRules::Effect IncomeExpenseRules::headerEffect(const Dataset &header) const
{
    return {true, header.string(u"AccountCode"), header.string(u"Period"), header.money(m_layout.headerSide), {}};
}

// A line's old period is the one it carried, which follows the header through every period move.
IncomeExpenseRules::Effect IncomeExpenseRules::lineEffect(const Dataset &line) const
{
    return {true, line.string(u"AccountCode"), line.string(u"Period"), line.money(m_layout.lineSide),
            line.money(m_layout.lineEntered)};
}

void IncomeExpenseRules::attachHeader()
{
    Session &session = m_md.session();
    VoucherMemory &memory = m_md.voucherMemory();

    m_header.addCalculatedField(QStringLiteral("Balance"));
    m_header.onCalcFields = [this](Dataset &h) {
        h.setMoney(u"Balance", h.money(m_layout.headerSide) - h.money(m_layout.lineSide));
    };
    // The remembered remark is kept: the first line of a new voucher takes the last one posted.
    m_header.onNewRecord = [this, &session](Dataset &h) {
        h.setValue(m_layout.dateField, session.today);
        for (const char16_t *amount : {u"Dr", u"Cr", u"ForDr", u"ForCr"})
            h.setMoney(amount, {});
        stampRecord(h, session);
        m_oldHeader = {};
    };
    m_header.beforeInsert = [&memory](Dataset &) { memory.nextLineNumber = 1; };
    m_header.afterInsert = [this](Dataset &) { m_lines.first(); };
    m_header.afterEdit = [this, &session, &memory](Dataset &h) {
        stampRecord(h, session);
        memory.nextLineNumber = nextLineNumber(m_md.database(), m_layout, h.string(m_layout.numberField));
        m_oldHeader = headerEffect(h);
        sumLines();
    };
    m_header.setFieldChange(m_layout.headerEntered, [this](Dataset &h) {
        h.setMoney(m_layout.headerSide, h.money(m_layout.headerEntered));
    });
    // The account received into or paid from is a bank account of the chart; vouchers stored
    // before are re-posted as they are.
    m_header.beforePost = [this, &session](Dataset &h) {
        const QString bank = h.string(u"AccountCode");
        if (!bank.isEmpty() && !session.reposting && !requireBankAccount(m_md.database(), m_md.prompter(), bank))
            abortOperation();
    };
    m_header.afterPost = [this](Dataset &h) { afterHeaderPost(h); };
    m_header.afterCancel = [this](Dataset &) { discardUpdates(); };
    m_header.beforeDelete = [this](Dataset &h) { beforeHeaderDelete(h); };
    m_header.afterDelete = [this](Dataset &) { applyUpdates(); };
}

void IncomeExpenseRules::attachLines()
{
    VoucherMemory &memory = m_md.voucherMemory();

    m_lines.onNewRecord = [this, &memory](Dataset &line) {
        line.setValue(u"Period", m_header.value(u"Period"));
        line.setMoney(m_layout.lineSide, {});
        line.setMoney(m_layout.lineEntered, {});
        if (!memory.remark.isEmpty())
            line.setValue(u"Remark", memory.remark);
        m_oldLine = {};
    };
    m_lines.beforeEdit = [this](Dataset &line) { m_oldLine = lineEffect(line); };
    m_lines.beforePost = [this](Dataset &line) { beforeLinePost(line); };
    m_lines.afterPost = [this](Dataset &line) { afterLinePost(line); };
    m_lines.beforeDelete = [this](Dataset &line) { beforeLineDelete(line); };
}

// After the header is posted: its journal row (line number 0), its balance effect moved from the
// values it had when it went into edit to its new ones, then the single write of the voucher.
void IncomeExpenseRules::afterHeaderPost(Dataset &header)
{
    writeJournal(header, 0, header.string(u"AccountCode"), header.string(u"Remark"),
                 header.money(m_layout.headerSide), m_layout.headerSide);
    moveEffect(m_oldHeader, headerEffect(header), m_layout.headerSign());
    m_oldHeader = {};
    applyUpdates();
}

// Before the header is deleted: its journal row and its effect come off, then every line is
// deleted through the line rules.
void IncomeExpenseRules::beforeHeaderDelete(Dataset &header)
{
    deleteJournalRow(m_md.taJnl(), header.string(m_layout.numberField), 0, m_layout.journalType);
    moveEffect(headerEffect(header), {}, m_layout.headerSign());
    deleteAllLines(m_lines);
}

// Before a line is posted: a line without account is dropped, one on an account not in the chart
// refused; the entered amount becomes the
// line's amount, the line takes the header's period and a new line the next line number.
void IncomeExpenseRules::beforeLinePost(Dataset &line)
{
    if (line.string(u"AccountCode").isEmpty()) {
        line.cancel();
        abortOperation();
    }
    if (!m_md.session().reposting && !requireChartAccount(m_md.database(), m_md.prompter(), line.string(u"AccountCode")))
        abortOperation();
    line.setMoney(m_layout.lineSide, line.money(m_layout.lineEntered));
    line.setValue(u"Period", m_header.value(u"Period"));
    if (line.state() == DatasetState::Insert)
        line.setValue(u"ItemNo", m_md.voucherMemory().nextLineNumber);
}

void IncomeExpenseRules::afterLinePost(Dataset &line)
{
    VoucherMemory &memory = m_md.voucherMemory();
    ++memory.nextLineNumber;
    moveEffect(m_oldLine, lineEffect(line), -m_layout.headerSign());
    writeJournal(line, line.number(u"ItemNo"), line.string(u"AccountCode"), line.string(u"Remark"),
                 line.money(m_layout.lineSide), m_layout.lineSide);
    addToTotals(line.money(m_layout.lineSide) - m_oldLine.amount, line.money(m_layout.lineEntered) - m_oldLine.entered);
    m_oldLine = {};
    memory.remark = line.string(u"Remark").left(50);
}

void IncomeExpenseRules::beforeLineDelete(Dataset &line)
{
    addToTotals(-line.money(m_layout.lineSide), -line.money(m_layout.lineEntered));
    deleteJournalRow(m_md.taJnl(), line.string(m_layout.numberField), line.number(u"ItemNo"), m_layout.journalType);
    moveEffect(lineEffect(line), {}, -m_layout.headerSign());
}

// While the header is being edited: the lines' side totals the lines, and the header's own amount
// follows its entered amount. Taken once as the edit starts; each line's post and delete then adds
// its change, so a voucher of many lines costs in proportion to its lines.
void IncomeExpenseRules::sumLines()
{
    if (m_header.state() != DatasetState::Insert && m_header.state() != DatasetState::Edit)
        return;
    Money side, entered;
    forEachLine(m_lines, [&](Dataset &line) {
        side += line.money(m_layout.lineSide);
        entered += line.money(m_layout.lineEntered);
    });
    m_header.setMoney(m_layout.lineSide, side);
    m_header.setMoney(m_layout.lineEntered, entered);
    m_header.setMoney(m_layout.headerSide, m_header.money(m_layout.headerEntered));
}

void IncomeExpenseRules::addToTotals(Money side, Money entered)
{
    if (m_header.state() != DatasetState::Insert && m_header.state() != DatasetState::Edit)
        return;
    m_header.setMoney(m_layout.lineSide, m_header.money(m_layout.lineSide) + side);
    m_header.setMoney(m_layout.lineEntered, m_header.money(m_layout.lineEntered) + entered);
}

// With account and period unchanged the difference is posted; otherwise the old effect is
// reversed and the new one posted. An effect without account (a header not yet given its bank
// account) moves nothing.
void IncomeExpenseRules::moveEffect(const Effect &old, const Effect &now, int sign)
{
    BalancePosting &posting = m_md.balancePosting();
    const bool hadOld = old.present && !old.account.isEmpty();
    const bool hasNew = now.present && !now.account.isEmpty();
    if (hadOld && hasNew && old.account == now.account && old.period == now.period) {
        posting.post(now.account, now.period, withSign(now.amount - old.amount, sign));
        return;
    }
    if (hadOld)
        posting.post(old.account, old.period, withSign(-old.amount, sign), BalancePosting::Kind::Reversal);
    if (hasNew)
        posting.post(now.account, now.period, withSign(now.amount, sign));
}

void IncomeExpenseRules::writeJournal(const Dataset &source, double itemNo, const QString &account,
                                      const QString &remark, Money amount, const QString &side)
{
    const bool debit = side == QLatin1String("Dr");
    writeJournalRow(m_md.taJnl(), {m_header.string(m_layout.numberField), itemNo, m_header.date(m_layout.dateField),
                                   account, source.string(u"Period"), remark, debit ? amount : Money(),
                                   debit ? Money() : amount, m_layout.journalType});
}

void IncomeExpenseRules::applyUpdates()
{
    CachedApply::apply(m_md.database(),
                       {&m_header, &m_lines, &m_md.taACBal(), &m_md.taACChartCurBal(), &m_md.taJnl()});
}

void IncomeExpenseRules::discardUpdates()
{
    CachedApply::cancel({&m_header, &m_lines, &m_md.taACBal(), &m_md.taACChartCurBal(), &m_md.taJnl()});
}
