// Reading a dataset's view: the SQL of its conditions, ranges and key order, the stored rows
// merged with the cache, the page read ahead for next() and prior(), and the rows for grids.
#include "store/dataset.h"

#include "store/database.h"
#include "store/datasetsql.h"
#include "store/fieldvalue.h"

using datasetsql::PageSize;
using datasetsql::ridColumn;
using datasetsql::ridField;

// --- reading rows -----------------------------------------------------------------------

int Dataset::compareOrder(const Row &a, const Row &b) const
{
    // The view's key fields are compared in order and the first field that differs decides;
    // fieldvalue::compare puts empty values lowest.
    for (int f : m_order)
        if (const int c = fieldvalue::compare(m_table->fields[f], a.values[f], b.values[f]))
            return c;
    // Rows equal on every key field fall back to the row id, so two distinct rows never compare
    // equal and a bound from boundAt can single out one row.
    return a.rid < b.rid ? -1 : (a.rid > b.rid ? 1 : 0);
}

// A row's position as a bound: its key values followed by its row id. With above set, the bound
// keeps the rows after it, which is what forward reads pass.
Dataset::Bound Dataset::boundAt(const Row &r, bool above) const
{
    // Exclusive, so the row the bound is taken from never satisfies it.
    Bound b{{}, false, above};
    for (int f : m_order)
        b.values << r.values[f];
    b.values << r.rid;
    return b;
}

// Compares the row's key tuple with the bound's values until one differs, over only as many values
// as the bound holds, so a shorter prefix bound compares that prefix alone. Example: key (a),
// bound [5, 12], above and exclusive; the row a=5, rid 13 ties on a, then 13 > 12 gives c=1, so it
// satisfies; rid 12 ties throughout and fails.
bool Dataset::satisfies(const Row &r, const Bound &b) const
{
    int c = 0;
    for (int i = 0; i < b.values.size() && c == 0; ++i) {
        // Positions past the key fields hold the row id, compared as an integer.
        if (i < m_order.size())
            c = fieldvalue::compare(m_table->fields[m_order[i]], r.values[m_order[i]], b.values[i]);
        else
            c = r.rid < b.values[i].toLongLong() ? -1 : (r.rid > b.values[i].toLongLong() ? 1 : 0);
    }
    if (c == 0)
        return b.inclusive;
    return b.above ? c > 0 : c < 0;
}

// Every condition must hold. Empty values compare lowest, so Ne, Lt and Le accept an empty field
// while Gt and Ge reject it, just as sqlCondition's SQL does.
bool Dataset::matches(const Row &r, const QVector<Condition> &conds) const
{
    for (const Condition &c : conds) {
        const QVariant &v = r.values[c.field];
        const FieldDef &f = m_table->fields[c.field];
        const int cmp = fieldvalue::compare(f, v, c.value);
        bool ok = false;
        switch (c.op) {
        case Op::Eq: ok = cmp == 0; break;
        case Op::Ne: ok = cmp != 0; break;
        case Op::Lt: ok = cmp < 0; break;
        case Op::Le: ok = cmp <= 0; break;
        case Op::Gt: ok = cmp > 0; break;
        case Op::Ge: ok = cmp >= 0; break;
        }
        if (!ok)
            return false;
    }
    return true;
}

// A SQL comparison with NULL is unknown. To keep the order that matches uses, where empty is
// lowest, the operators that must admit empty fields add an explicit IS NULL alternative.
QString Dataset::sqlCondition(const Condition &c, QVariantList &params) const
{
    const FieldDef &f = m_table->fields[c.field];
    const QString col = f.quoted;
    const QVariant v = fieldvalue::toStored(f, c.value);
    // Against an empty value the comparisons reduce to null tests: nothing lies below empty, so Lt
    // never holds, and every row is at or above it, so Ge always holds. No parameter is added in
    // this branch.
    if (v.isNull()) {
        switch (c.op) {
        case Op::Eq: case Op::Le: return col + QStringLiteral(" IS NULL");
        case Op::Ne: case Op::Gt: return col + QStringLiteral(" IS NOT NULL");
        case Op::Lt: return QStringLiteral("0 = 1");
        case Op::Ge: return QStringLiteral("1 = 1");
        }
    }
    params << v;
    switch (c.op) {
    case Op::Eq: return col + QStringLiteral(" = ?");
    case Op::Ne: return QStringLiteral("(%1 <> ? OR %1 IS NULL)").arg(col);
    case Op::Lt: return QStringLiteral("(%1 < ? OR %1 IS NULL)").arg(col);
    case Op::Le: return QStringLiteral("(%1 <= ? OR %1 IS NULL)").arg(col);
    case Op::Gt: return col + QStringLiteral(" > ?");
    case Op::Ge: return col + QStringLiteral(" >= ?");
    }
    return {};
}

// Lexicographic comparison of the order tuple with a bound, empty values lowest.
QString Dataset::sqlBound(const Bound &b, QVariantList &params) const
{
    // With no values every row ties with the bound, so the inclusive flag alone decides.
    const int k = b.values.size();
    if (k == 0)
        return b.inclusive ? QStringLiteral("1 = 1") : QStringLiteral("0 = 1");
    QStringList cols;
    QVariantList stored;
    bool anyNull = false;
    for (int i = 0; i < k; ++i) {
        const bool isRid = i >= m_order.size();
        const FieldDef &f = isRid ? ridField() : m_table->fields[m_order[i]];
        cols << (isRid ? ridColumn() : f.quoted);
        stored << (isRid ? b.values[i] : fieldvalue::toStored(f, b.values[i]));
        anyNull = anyNull || stored.back().isNull();
    }
    const QString cmp = b.above ? QStringLiteral(">") : QStringLiteral("<");
    const QString op = b.inclusive ? cmp + u'=' : cmp;
    // A row-value comparison is unknown when any column is NULL. So below bounds, which must admit
    // rows with empty fields, and bounds holding empty values use the expanded form instead.
    if (b.above && !anyNull) { // row values: the index seeks straight to the bound
        params += stored;
        QStringList marks;
        for (int i = 0; i < k; ++i)
            marks << QStringLiteral("?");
        return k == 1 ? cols[0] + u' ' + op + QStringLiteral(" ?")
                      : QStringLiteral("(%1) %2 (%3)").arg(cols.join(u','), op, marks.join(u','));
    }
    // Tests column j for equality, with IS NULL for an empty stored value so that no parameter is
    // bound.
    auto eq = [&](int j, QStringList &parts) {
        if (stored[j].isNull()) {
            parts << cols[j] + QStringLiteral(" IS NULL");
        } else {
            parts << cols[j] + QStringLiteral(" = ?");
            params << stored[j];
        }
    };
    // Expands the tuple comparison: term i needs the first i columns equal to the bound and column
    // i strictly beyond it. Example: below, inclusive, (5, 12) over (a, rid) gives (a < 5 OR a IS
    // NULL) OR (a = 5 AND rid < 12) OR (a = 5 AND rid = 12).
    QStringList terms;
    for (int i = 0; i < k; ++i) {
        if (!b.above && stored[i].isNull())
            continue; // nothing lies below an empty value
        QStringList parts;
        for (int j = 0; j < i; ++j)
            eq(j, parts);
        // Above an empty value every non-empty value lies beyond it. Below bounds never reach this
        // branch with an empty value because of the skip.
        if (stored[i].isNull()) {
            parts << cols[i] + QStringLiteral(" IS NOT NULL");
        } else if (b.above) {
            parts << cols[i] + QStringLiteral(" > ?");
            params << stored[i];
        } else {
            parts << QStringLiteral("(%1 < ? OR %1 IS NULL)").arg(cols[i]);
            params << stored[i];
        }
        terms << u'(' + parts.join(QStringLiteral(" AND ")) + u')';
    }
    if (b.inclusive) {
        QStringList parts;
        for (int j = 0; j < k; ++j)
            eq(j, parts);
        terms << u'(' + parts.join(QStringLiteral(" AND ")) + u')';
    }
    // No terms remain only for a below, exclusive bound whose values are all empty, and then no
    // row qualifies.
    return terms.isEmpty() ? QStringLiteral("0 = 1") : u'(' + terms.join(QStringLiteral(" OR ")) + u')';
}

// Conditions, the view's range bounds and the optional read bound are joined with AND. Parameters
// are appended in the order of their placeholders, an order boundParams and readSql must
// reproduce.
QString Dataset::whereSql(const QVector<Condition> &conds, const std::optional<Bound> &bound,
                          QVariantList &params, bool excludeCached) const
{
    QStringList where;
    for (const Condition &c : conds)
        where << sqlCondition(c, params);
    if (m_rangeFrom)
        where << sqlBound(*m_rangeFrom, params);
    if (m_rangeTo)
        where << sqlBound(*m_rangeTo, params);
    if (bound)
        where << sqlBound(*bound, params);
    if (excludeCached) { // stored rows whose cached version stands in for them
        QStringList hidden;
        // Only positive ids are listed; gotoRowId likewise looks up only positive ids in storage.
        for (const auto &[rid, e] : m_cache)
            if (rid > 0) {
                hidden << QStringLiteral("?");
                params << rid;
            }
        if (!hidden.isEmpty())
            where << ridColumn() + QStringLiteral(" NOT IN (") + hidden.join(u',') + u')';
    }
    return where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
}

QString Dataset::selectSql(const QString &where, bool forward) const
{
    // The LIMIT placeholder comes last, so callers append the limit after the where parameters.
    return QStringLiteral("SELECT ") + m_selectList + QStringLiteral(" FROM ") + m_table->quotedName + where +
           QStringLiteral(" ORDER BY ") + (forward ? m_orderAscending : m_orderDescending) + QStringLiteral(" LIMIT ?");
}

// The parameters sqlBound takes, in its order, and the bound's shape.
void Dataset::boundParams(const Bound &b, QByteArray &shape, QVariantList &params) const
{
    // The shape records the length, side, inclusiveness and which values are empty, since these
    // fix sqlBound's text. Parameters follow sqlBound's order with empty values skipped; for
    // below, inclusive (5, 12) they are 5, 5, 12, 5, 12.
    const qsizetype k = b.values.size();
    shape.append(reinterpret_cast<const char *>(&k), sizeof k);
    shape += b.above ? 'a' : 'b';
    shape += b.inclusive ? 'i' : 'x';
    QVariantList stored;
    bool anyNull = false;
    for (qsizetype i = 0; i < k; ++i) {
        stored << (i >= m_order.size() ? b.values[i] : fieldvalue::toStored(m_table->fields[m_order[i]], b.values[i]));
        shape += stored.back().isNull() ? 'n' : 'v';
        anyNull = anyNull || stored.back().isNull();
    }
    // The shape is already written, so an empty bound still yields its own key.
    if (k == 0)
        return;
    if (b.above && !anyNull) {
        params += stored;
        return;
    }
    const auto given = [&](qsizetype upTo) {
        for (qsizetype j = 0; j < upTo; ++j)
            if (!stored[j].isNull())
                params << stored[j];
    };
    for (qsizetype i = 0; i < k; ++i) {
        if (!b.above && stored[i].isNull())
            continue;
        given(i);
        if (!stored[i].isNull())
            params << stored[i];
    }
    if (b.inclusive)
        given(k);
}

QString Dataset::readSql(const QVector<Condition> &conds, const std::optional<Bound> &bound, bool forward,
                         QVariantList &params) const
{
    QByteArray shape;
    // The key holds all that alters the statement's text but not its parameter values: direction,
    // each condition's field, operator and whether its value is empty, and each bound's form.
    // Statements are cached under it.
    shape += forward ? 'f' : 'r';
    for (const Condition &c : conds) {
        const QVariant v = fieldvalue::toStored(m_table->fields[c.field], c.value);
        shape.append(reinterpret_cast<const char *>(&c.field), sizeof c.field);
        shape += char('0' + int(c.op));
        shape += v.isNull() ? 'n' : 'v';
        if (!v.isNull())
            params << v;
    }
    // Each of the three bound slots opens with a separator, so an absent range bound and an absent
    // read bound give different keys.
    for (const std::optional<Bound> *b : {&m_rangeFrom, &m_rangeTo, &bound}) {
        shape += '|';
        if (b->has_value())
            boundParams(**b, shape, params);
    }
    auto it = m_readSql.constFind(shape);
    if (it == m_readSql.cend()) {
        QVariantList taken;
        QString sql = selectSql(whereSql(conds, bound, taken), forward);
        if (taken != params) // the shape and the text disagree: a fault here, never a wrong read
            throw std::logic_error("dataset read: the parameters differ from those of its statement");
        it = m_readSql.insert(shape, std::move(sql));
    }
    return *it;
}

// Column 0 is read as the row id and field i from column i+1. The pending-changes hook, when set,
// then adjusts the values.
Dataset::Row Dataset::rowFrom(SqlResult &q) const
{
    Row r;
    r.rid = q.value(0).toLongLong();
    r.values.resize(m_table->fields.size());
    for (int i = 0; i < m_table->fields.size(); ++i)
        r.values[i] = fieldvalue::fromStored(m_table->fields[i], q.value(i + 1));
    if (m_pendingChanges.show)
        m_pendingChanges.show(r.values);
    return r;
}

std::optional<FieldValues> Dataset::readStoredRow(qint64 rid) const
{
    std::optional<FieldValues> v = rowwriter::read(m_db, *m_table, rid);
    if (v && m_pendingChanges.show)
        m_pendingChanges.show(*v);
    return v;
}

bool Dataset::inRange(const Row &r) const
{
    return (!m_rangeFrom || satisfies(r, *m_rangeFrom)) && (!m_rangeTo || satisfies(r, *m_rangeTo));
}

// Up to `want` stored rows of the view beyond the bound, in order, without those the cache
// stands in for: when the cache hides some of the rows read, the read goes on after them.
QVector<Dataset::Row> Dataset::readStored(const QVector<Condition> &conds, std::optional<Bound> bound, bool forward,
                                          int want)
{
    QVector<Row> out;
    for (;;) {
        // The limit shrinks as rows are collected, so the read asks only for what is still wanted.
        const int limit = want - int(out.size());
        QVariantList params;
        const QString sql = readSql(conds, bound, forward, params);
        params << limit;
        SqlResult q = m_db.exec(sql, params);
        int read = 0;
        std::optional<Row> last;
        while (q.next()) {
            Row r = rowFrom(q);
            ++read;
            // Rows the cache stands in for are left out but still become last, so the next read
            // starts after them.
            if (!m_cache.count(r.rid) && out.size() < want)
                out << r;
            last = std::move(r);
        }
        // A read that returned fewer rows than its limit has run out of rows past the bound.
        // Example: want 16, and 16 rows come back with 3 of them cached; out holds 13, so the read
        // resumes after the sixteenth row with a limit of 3.
        if (out.size() >= want || read < limit)
            return out;
        // last is set here: out is short of want, so limit was positive, and read equalled it.
        bound = boundAt(*last, forward); // cached rows stood in for some: read on
    }
}

// The next stored row after the current record, from the page read ahead when it still holds.
std::optional<Dataset::Row> Dataset::nextStored(const QVector<Condition> &conds, bool forward)
{
    // The page is reused only when it has the same direction, is anchored at the current row, and
    // neither the database nor the view generation has moved since it was read.
    Page *p = m_page ? &*m_page : nullptr;
    if (!p || p->forward != forward || p->anchor != m_row.rid || p->dbGeneration != m_db.generation() ||
        p->viewGeneration != m_viewGeneration) {
        const QVector<Row> rows = readStored(conds, boundAt(m_row, forward), forward, PageSize);
        m_page = Page{rows, 0, m_row.rid, forward, rows.size() < PageSize, m_db.generation(), m_viewGeneration};
        p = &*m_page;
    }
    while (p->pos < p->rows.size() && m_cache.count(p->rows[p->pos].rid))
        ++p->pos; // cached since it was read
    if (p->pos < p->rows.size())
        return p->rows[p->pos];
    // A page that came back short held every remaining stored row, so running off its end means
    // none are left.
    if (p->exhausted)
        return std::nullopt;
    const QVector<Row> rows = readStored(conds, boundAt(m_row, forward), forward, PageSize);
    *p = Page{rows, 0, m_row.rid, forward, rows.size() < PageSize, m_db.generation(), m_viewGeneration};
    return rows.isEmpty() ? std::nullopt : std::optional<Row>(rows.front());
}

// Grid rows: reads limit plus the cache size from storage, since that many stored rows may be
// dropped as cached. The cached rows in view are then added, everything is sorted by key order and
// cut to limit.
QVector<Dataset::ViewRow> Dataset::viewRows(int limit)
{
    checkBrowse("read");
    bool empty = false;
    const QVector<Condition> conds = viewConditions(empty);
    QVector<Row> rows;
    // When viewConditions reports empty, no read is made and the result is empty.
    if (!empty) {
        QVariantList params;
        const QString sql = selectSql(whereSql(conds, std::nullopt, params), true);
        params << limit + int(m_cache.size());
        SqlResult q = m_db.exec(sql, params);
        while (q.next()) {
            Row r = rowFrom(q);
            if (!m_cache.count(r.rid))
                rows << std::move(r);
        }
        // Cached rows were never filtered by SQL, so conditions and range are checked in memory;
        // deleted entries are left out.
        for (const auto &[rid, e] : m_cache) {
            Row r{rid, e.current};
            if (e.kind != CacheKind::Deleted && matches(r, conds) && inRange(r))
                rows << r;
        }
        std::sort(rows.begin(), rows.end(), [this](const Row &a, const Row &b) { return compareOrder(a, b) < 0; });
        if (rows.size() > limit)
            rows.resize(limit);
    }
    QVector<ViewRow> out;
    out.reserve(rows.size());
    for (Row &r : rows)
        out.push_back({r.rid, std::move(r.values)});
    return out;
}

bool Dataset::gotoRowId(qint64 rid)
{
    checkBrowse("navigate");
    postPendingEdit();
    // The cache is consulted first, so a pending change outranks the stored row and a cached
    // deletion makes the row unreachable.
    if (const auto it = m_cache.find(rid); it != m_cache.end()) {
        if (it->second.kind == CacheKind::Deleted)
            return false;
        setCurrent(Row{rid, it->second.current});
    } else if (auto v = rid > 0 ? readStoredRow(rid) : std::nullopt) {
        setCurrent(Row{rid, *v});
    } else {
        return false;
    }
    m_bof = m_eof = false;
    return true;
}

// The first (or last) row of the view; the page read on the way serves the next() calls.
std::optional<Dataset::Row> Dataset::edge(bool forward)
{
    bool empty = false;
    const QVector<Condition> conds = viewConditions(empty);
    if (empty)
        return std::nullopt;
    const QVector<Row> rows = readStored(conds, std::nullopt, forward, PageSize);
    const std::optional<Row> cached = fetchCached(conds, std::nullopt, forward);
    // The stored read skips cached ids, so the two candidates are distinct rows and compareOrder
    // never ties them.
    const bool takeCached = cached && (rows.isEmpty() || (forward ? compareOrder(*cached, rows.front()) < 0
                                                                  : compareOrder(*cached, rows.front()) > 0));
    const std::optional<Row> row = takeCached ? cached : rows.isEmpty() ? std::nullopt : std::optional<Row>(rows.front());
    if (row)
        m_page = Page{rows, takeCached ? 0 : 1, row->rid, forward, rows.size() < PageSize, m_db.generation(),
                      m_viewGeneration};
    return row;
}

// The row after (or before) the current record: the page's next stored row, or a cached row
// that comes first. The page stays good either way: its rows all lie beyond the row taken.
std::optional<Dataset::Row> Dataset::adjacent(bool forward)
{
    bool empty = false;
    const QVector<Condition> conds = viewConditions(empty);
    if (empty)
        return std::nullopt;
    std::optional<Row> stored = nextStored(conds, forward);
    const std::optional<Row> cached = fetchCached(conds, boundAt(m_row, forward), forward);
    const bool takeCached = cached && (!stored || (forward ? compareOrder(*cached, *stored) < 0
                                                           : compareOrder(*cached, *stored) > 0));
    const std::optional<Row> row = takeCached ? cached : stored;
    // nextStored accepts the page only when its anchor equals the current row's id, so the anchor
    // follows the row returned; pos advances only when the stored row was taken.
    if (row && m_page) {
        if (!takeCached)
            ++m_page->pos;
        m_page->anchor = row->rid;
    }
    return row;
}

// Reads one stored row and the first matching cached row beyond the bound, under the view's
// conditions plus extra, and returns whichever comes first in the read direction.
std::optional<Dataset::Row> Dataset::fetch(const QVector<Condition> &extra, const std::optional<Bound> &bound,
                                           bool forward)
{
    bool empty = false;
    QVector<Condition> conds = viewConditions(empty);
    if (empty)
        return std::nullopt;
    conds += extra;
    const QVector<Row> read = readStored(conds, bound, forward, 1);
    std::optional<Row> stored = read.isEmpty() ? std::nullopt : std::optional<Row>(read.front());
    std::optional<Row> cached = fetchCached(conds, bound, forward);
    if (!cached)
        return stored;
    if (!stored)
        return cached;
    const int c = compareOrder(*cached, *stored);
    return (forward ? c < 0 : c > 0) ? cached : stored;
}
