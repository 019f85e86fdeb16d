/*
 * Helpers the voucher rules share for walking, re-posting, deleting and renumbering the lines of
 * the voucher being entered. FrozenDisplay and RepostingFlag are scope guards. The first disables
 * the line dataset's controls until it goes out of scope. The second holds session.reposting true
 * and restores the earlier value, also when an exception leaves the scope. forEachLine finds the
 * current line again by its key, and renumberVoucher builds on it and on repostLines.
 */
#include "books/currentvoucher.h"

#include "store/database.h"
#include "store/dataset.h"
#include "books/journalrows.h"
#include "store/query.h"
#include "store/session.h"
#include "books/voucherkinds.h"

#include <QVariantList>

namespace {

class FrozenDisplay {
public:
    explicit FrozenDisplay(Dataset &d) : m_d(d) { m_d.disableControls(); }
    ~FrozenDisplay() { m_d.enableControls(); }
    FrozenDisplay(const FrozenDisplay &) = delete;
    FrozenDisplay &operator=(const FrozenDisplay &) = delete;

private:
    Dataset &m_d;
};

// Sets the program-wide re-posting flag for its lifetime and puts back what it was.
class RepostingFlag {
public:
    explicit RepostingFlag(Session &s) : m_s(s), m_was(s.reposting) { m_s.reposting = true; }
    ~RepostingFlag() { m_s.reposting = m_was; }
    RepostingFlag(const RepostingFlag &) = delete;
    RepostingFlag &operator=(const RepostingFlag &) = delete;

private:
    Session &m_s;
    bool m_was;
};

} // namespace

void forEachLine(Dataset &lines, const std::function<void(Dataset &)> &each)
{
    FrozenDisplay frozen(lines);
    QVariantList current; // the key of the current line
    // The key is taken only when its last field is set; a new line without one has no key, so the
    // walk ends on the first line.
    if (!lines.isNull(lines.table().key.constLast()))
        for (const QString &k : lines.table().key)
            current << lines.value(k);
    for (bool ok = lines.first(); ok; ok = lines.next())
        each(lines);
    if (current.isEmpty() || !lines.findKey(current))
        lines.first();
}

void repostLines(Dataset &header, Dataset &lines, Session &session)
{
    RepostingFlag flag(session);
    forEachLine(lines, [&](Dataset &line) {
        line.edit();
        line.setValue(u"Period", header.value(u"Period"));
        line.post();
    });
}

void deleteAllLines(Dataset &lines)
{
    FrozenDisplay frozen(lines);
    while (lines.last()) // from the last: a payment goes before the invoice it pays
        lines.remove();
}

int nextLineNumber(Database &db, const VoucherLayout &layout, const QString &number)
{
    const TableDef &t = db.table(layout.lineTable);
    Query q(db, QStringLiteral("SELECT MAX(%1) AS MaxItem FROM %2 WHERE %3 = :No")
                    .arg(Database::quote(QStringLiteral("ItemNo")), Database::quote(t.sqlName),
                         Database::quote(layout.numberField)));
    q.setParam(QStringLiteral("No"), number);
    q.open();
    // MAX over no rows is NULL, so a voucher without stored lines starts at 1; with ItemNo 3 the
    // highest stored, the next line gets 4.
    return q.value(u"MaxItem").isNull() ? 1 : int(q.number(u"MaxItem")) + 1;
}

void renumberVoucher(Dataset &header, Dataset &lines, Dataset &jnl, const VoucherLayout &layout, Session &session,
                     const QString &number)
{
    const QString old = header.string(layout.numberField);
    QVariantList items;
    // The item numbers are collected first, and each line is then found again by its old key
    // before it moves; a line no longer found under the old number is skipped.
    forEachLine(lines, [&](Dataset &line) { items << line.value(u"ItemNo"); });
    {
        RepostingFlag flag(session);
        for (const QVariant &item : std::as_const(items)) {
            if (!lines.findKey({old, item}))
                continue;
            lines.edit();
            lines.setValue(layout.numberField, number);
            lines.post();
            // The old number's journal row is deleted only after the line has moved; the header
            // takes the new number only afterwards, and repostLines then posts every line again
            // under it.
            deleteJournalRow(jnl, old, item.toDouble(), layout.journalType);
        }
    }
    header.setValue(layout.numberField, number);
    repostLines(header, lines, session);
}
