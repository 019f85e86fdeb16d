#include "store/dataset.h"

#include "store/database.h"
#include "store/fieldvalue.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <limits>
#include <stdexcept>

namespace {

const QString &ridColumn()
{
    static const QString rid = Database::quote(QString::fromLatin1(Database::RowId));
    return rid;
}

// Rows read at a time by next() and prior(): a year of balance rows in one read.
constexpr int PageSize = 16;

bool isNullValue(const QVariant &v) { return !v.isValid() || v.isNull(); }

// The row id column compares as a plain integer.
const FieldDef &ridField()
{
    static const FieldDef f = [] {
        FieldDef d;
        d.name = QString::fromLatin1(Database::RowId);
        d.type = FieldType::Integer;
        return d;
    }();
    return f;
}

} // namespace

Dataset::Dataset(Database &db, QStringView table, QObject *parent)
    : QObject(parent), m_db(db), m_table(&db.table(table)), m_nextTempRid(std::numeric_limits<qint64>::min() / 2)
{
    setIndexFields(m_table->key);
}

Dataset::~Dataset()
{
    if (m_master)
        m_master->m_details.removeAll(this);
    for (Dataset *d : std::as_const(m_details))
        d->m_master = nullptr;
}

int Dataset::fieldOrThrow(QStringView name) const
{
    const int i = m_table->fieldIndex(name);
    if (i < 0)
        throw std::invalid_argument(
            QStringLiteral("%1 has no field %2").arg(m_table->fileName, name).toStdString());
    return i;
}

// --- the view ---------------------------------------------------------------------------

void Dataset::setIndexFields(const QStringList &fields)
{
    m_order.clear();
    for (const QString &f : fields)
        m_order << fieldOrThrow(f);
    QStringList cols{ridColumn()}, asc, desc;
    for (const FieldDef &f : m_table->fields)
        cols << f.quoted;
    for (int f : m_order) {
        asc << m_db.dialect().orderTerm(m_table->fields[f].quoted, true);
        desc << m_db.dialect().orderTerm(m_table->fields[f].quoted, false);
    }
    asc << m_db.dialect().orderTerm(ridColumn(), true);
    desc << m_db.dialect().orderTerm(ridColumn(), false);
    m_selectList = cols.join(u',');
    m_orderAscending = asc.join(u',');
    m_orderDescending = desc.join(u',');
    viewChanged();
    m_rangeFrom.reset();
    m_rangeTo.reset();
    if (isOpen())
        first();
}

void Dataset::setRange(const QVariantList &from, const QVariantList &to)
{
    viewChanged();
    if (from.size() > m_order.size() || to.size() > m_order.size())
        throw std::invalid_argument("a range has more values than the index has fields");
    auto bound = [&](const QVariantList &vals, bool above) {
        Bound b{{}, true, above};
        for (int i = 0; i < vals.size(); ++i)
            b.values << fieldvalue::coerce(m_table->fields[m_order[i]], vals[i]);
        return b;
    };
    m_rangeFrom = bound(from, true);
    m_rangeTo = bound(to, false);
    if (isOpen())
        first();
}

void Dataset::cancelRange()
{
    viewChanged();
    m_rangeFrom.reset();
    m_rangeTo.reset();
    if (isOpen())
        first();
}

void Dataset::setFilter(const QString &expression)
{
    viewChanged();
    static const QRegularExpression term(
        QStringLiteral(R"(^\s*([A-Za-z_][A-Za-z0-9_]*)\s*(<>|<=|>=|=|<|>)\s*("[^"]*"|'[^']*'|[^\s]+)\s*$)"));
    static const QRegularExpression andWord(QStringLiteral(R"(\s+and\s+)"), QRegularExpression::CaseInsensitiveOption);
    QVector<Condition> conds;
    if (!expression.trimmed().isEmpty()) {
        for (const QString &part : expression.split(andWord)) {
            const auto m = term.match(part);
            if (!m.hasMatch())
                throw std::invalid_argument(QStringLiteral("cannot read the filter \"%1\"").arg(expression).toStdString());
            const int f = fieldOrThrow(m.captured(1));
            static const QHash<QString, Op> ops{{QStringLiteral("="), Op::Eq},  {QStringLiteral("<>"), Op::Ne},
                                                {QStringLiteral("<"), Op::Lt},  {QStringLiteral("<="), Op::Le},
                                                {QStringLiteral(">"), Op::Gt},  {QStringLiteral(">="), Op::Ge}};
            QString literal = m.captured(3);
            if (literal.size() >= 2 && (literal.front() == u'"' || literal.front() == u'\''))
                literal = literal.mid(1, literal.size() - 2);
            conds.push_back({f, ops.value(m.captured(2)), fieldvalue::coerce(m_table->fields[f], literal)});
        }
    }
    m_filter = conds;
    if (isOpen())
        first();
}

void Dataset::setMaster(Dataset *master, const QStringList &detailFields, const QStringList &masterFields)
{
    viewChanged();
    if (detailFields.size() != masterFields.size())
        throw std::invalid_argument("a master link needs as many detail fields as master fields");
    if (m_master)
        m_master->m_details.removeAll(this);
    m_master = master;
    m_linkFields.clear();
    for (const QString &f : detailFields)
        m_linkFields << fieldOrThrow(f);
    m_masterFields = masterFields;
    if (m_master)
        m_master->m_details << this;
    if (isOpen())
        first();
}

void Dataset::setCachedUpdates(bool cached)
{
    if (m_state == DatasetState::Insert || m_state == DatasetState::Edit)
        throw std::logic_error("cached updates cannot be switched while a record is being edited");
    if (!cached && !m_cache.empty())
        cancelUpdates();
    m_cached = cached;
}

void Dataset::open()
{
    if (isOpen())
        return;
    m_state = DatasetState::Browse;
    viewChanged();
    first();
}

void Dataset::close()
{
    m_state = DatasetState::Inactive;
    m_saved.reset();
    m_cache.clear();
    m_page.reset();
    m_hasRow = false;
    m_row = Row{};
    m_bof = m_eof = true;
    notify();
}

QVector<Dataset::Condition> Dataset::viewConditions(bool &empty) const
{
    empty = false;
    QVector<Condition> conds = m_filter;
    if (m_master) {
        if (!m_master->isOpen() || !m_master->m_hasRow) {
            empty = true;
            return conds;
        }
        for (int i = 0; i < m_linkFields.size(); ++i)
            conds.push_back({m_linkFields[i], Op::Eq,
                             fieldvalue::coerce(m_table->fields[m_linkFields[i]], m_master->value(m_masterFields[i]))});
    }
    return conds;
}

// --- reading rows -----------------------------------------------------------------------

int Dataset::compareOrder(const Row &a, const Row &b) const
{
    for (int f : m_order)
        if (const int c = fieldvalue::compare(m_table->fields[f], a.values[f], b.values[f]))
            return c;
    return a.rid < b.rid ? -1 : (a.rid > b.rid ? 1 : 0);
}

Dataset::Bound Dataset::boundAt(const Row &r, bool above) const
{
    Bound b{{}, false, above};
    for (int f : m_order)
        b.values << r.values[f];
    b.values << r.rid;
    return b;
}

bool Dataset::satisfies(const Row &r, const Bound &b) const
{
    int c = 0;
    for (int i = 0; i < b.values.size() && c == 0; ++i) {
        if (i < m_order.size())
            c = fieldvalue::compare(m_table->fields[m_order[i]], r.values[m_order[i]], b.values[i]);
        else
            c = r.rid < b.values[i].toLongLong() ? -1 : (r.rid > b.values[i].toLongLong() ? 1 : 0);
    }
    if (c == 0)
        return b.inclusive;
    return b.above ? c > 0 : c < 0;
}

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

QString Dataset::sqlCondition(const Condition &c, QVariantList &params) const
{
    const FieldDef &f = m_table->fields[c.field];
    const QString col = f.quoted;
    const QVariant v = fieldvalue::toStored(f, c.value);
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
    if (b.above && !anyNull) { // row values: the index seeks straight to the bound
        params += stored;
        QStringList marks;
        for (int i = 0; i < k; ++i)
            marks << QStringLiteral("?");
        return k == 1 ? cols[0] + u' ' + op + QStringLiteral(" ?")
                      : QStringLiteral("(%1) %2 (%3)").arg(cols.join(u','), op, marks.join(u','));
    }
    auto eq = [&](int j, QStringList &parts) {
        if (stored[j].isNull()) {
            parts << cols[j] + QStringLiteral(" IS NULL");
        } else {
            parts << cols[j] + QStringLiteral(" = ?");
            params << stored[j];
        }
    };
    QStringList terms;
    for (int i = 0; i < k; ++i) {
        if (!b.above && stored[i].isNull())
            continue; // nothing lies below an empty value
        QStringList parts;
        for (int j = 0; j < i; ++j)
            eq(j, parts);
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
    return terms.isEmpty() ? QStringLiteral("0 = 1") : u'(' + terms.join(QStringLiteral(" OR ")) + u')';
}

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
    return QStringLiteral("SELECT ") + m_selectList + QStringLiteral(" FROM ") + m_table->quotedName + where +
           QStringLiteral(" ORDER BY ") + (forward ? m_orderAscending : m_orderDescending) + QStringLiteral(" LIMIT ?");
}

Dataset::Row Dataset::rowFrom(SqlResult &q) const
{
    Row r;
    r.rid = q.value(0).toLongLong();
    r.values.resize(m_table->fields.size());
    for (int i = 0; i < m_table->fields.size(); ++i)
        r.values[i] = fieldvalue::fromStored(m_table->fields[i], q.value(i + 1));
    return r;
}

bool Dataset::inRange(const Row &r) const
{
    return (!m_rangeFrom || satisfies(r, *m_rangeFrom)) && (!m_rangeTo || satisfies(r, *m_rangeTo));
}

// Up to `want` stored rows of the view beyond the bound, in order, without those the cache
// stands in for: the read asks for as many more rows as the cache hides in that stretch.
QVector<Dataset::Row> Dataset::readStored(const QVector<Condition> &conds, std::optional<Bound> bound, bool forward,
                                          int want)
{
    int hidden = 0;
    for (const auto &[rid, e] : m_cache)
        if (rid > 0) {
            const Row stored{rid, e.original};
            if (matches(stored, conds) && inRange(stored) && (!bound || satisfies(stored, *bound)))
                ++hidden;
        }
    QVector<Row> out;
    for (;;) {
        const int limit = want - int(out.size()) + hidden;
        QVariantList params;
        const QString sql = selectSql(whereSql(conds, bound, params), forward);
        params << limit;
        SqlResult q = m_db.exec(sql, params);
        int read = 0;
        std::optional<Row> last;
        while (q.next()) {
            Row r = rowFrom(q);
            ++read;
            if (!m_cache.count(r.rid) && out.size() < want)
                out << r;
            last = std::move(r);
        }
        if (out.size() >= want || read < limit)
            return out;
        bound = boundAt(*last, forward); // another workstation's change hid more rows: read on
    }
}

// The next stored row after the current record, from the page read ahead when it still holds.
std::optional<Dataset::Row> Dataset::nextStored(const QVector<Condition> &conds, bool forward)
{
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
    if (p->exhausted)
        return std::nullopt;
    const QVector<Row> rows = readStored(conds, boundAt(m_row, forward), forward, PageSize);
    *p = Page{rows, 0, m_row.rid, forward, rows.size() < PageSize, m_db.generation(), m_viewGeneration};
    return rows.isEmpty() ? std::nullopt : std::optional<Row>(rows.front());
}

QVector<Dataset::ViewRow> Dataset::viewRows(int limit)
{
    checkBrowse("read");
    bool empty = false;
    const QVector<Condition> conds = viewConditions(empty);
    QVector<Row> rows;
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
    if (const auto it = m_cache.find(rid); it != m_cache.end()) {
        if (it->second.kind == CacheKind::Deleted)
            return false;
        setCurrent(Row{rid, it->second.current});
    } else if (auto v = rid > 0 ? rowwriter::read(m_db, *m_table, rid) : std::nullopt) {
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
    if (row && m_page) {
        if (!takeCached)
            ++m_page->pos;
        m_page->anchor = row->rid;
    }
    return row;
}

std::optional<Dataset::Row> Dataset::fetchCached(const QVector<Condition> &conds, const std::optional<Bound> &bound,
                                                 bool forward)
{
    std::optional<Row> best;
    for (const auto &[rid, e] : m_cache) {
        if (e.kind == CacheKind::Deleted)
            continue;
        Row r{rid, e.current};
        if (!matches(r, conds) || !inRange(r) || (bound && !satisfies(r, *bound)))
            continue;
        if (!best || (forward ? compareOrder(r, *best) < 0 : compareOrder(r, *best) > 0))
            best = r;
    }
    return best;
}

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

// --- navigation -------------------------------------------------------------------------

void Dataset::checkBrowse(const char *operation) const
{
    if (!isOpen())
        throw std::logic_error(QStringLiteral("%1: cannot %2 a closed dataset")
                                   .arg(m_table->fileName, QString::fromLatin1(operation))
                                   .toStdString());
}

void Dataset::postPendingEdit()
{
    if (m_state == DatasetState::Insert || m_state == DatasetState::Edit)
        post();
}

bool Dataset::moveTo(std::optional<Row> row)
{
    if (!row)
        return false;
    setCurrent(std::move(row));
    return true;
}

bool Dataset::first()
{
    checkBrowse("navigate");
    postPendingEdit();
    const bool found = moveTo(edge(true));
    if (!found)
        setCurrent(std::nullopt);
    m_bof = true;
    m_eof = !found;
    return found;
}

bool Dataset::last()
{
    checkBrowse("navigate");
    postPendingEdit();
    const bool found = moveTo(edge(false));
    if (!found)
        setCurrent(std::nullopt);
    m_eof = true;
    m_bof = !found;
    return found;
}

bool Dataset::next()
{
    checkBrowse("navigate");
    postPendingEdit();
    if (!m_hasRow)
        return first();
    if (moveTo(adjacent(true))) {
        m_bof = m_eof = false;
        return true;
    }
    m_eof = true;
    return false;
}

bool Dataset::prior()
{
    checkBrowse("navigate");
    postPendingEdit();
    if (!m_hasRow)
        return last();
    if (moveTo(adjacent(false))) {
        m_bof = m_eof = false;
        return true;
    }
    m_bof = true;
    return false;
}

bool Dataset::isEmpty()
{
    checkBrowse("read");
    if (m_state == DatasetState::Insert)
        return false;
    return !fetch({}, std::nullopt, true).has_value();
}

int Dataset::recordCount()
{
    checkBrowse("count");
    bool empty = false;
    const QVector<Condition> conds = viewConditions(empty);
    if (empty)
        return 0;
    QVariantList params;
    const QString where = whereSql(conds, std::nullopt, params, true);
    SqlResult q = m_db.exec(QStringLiteral("SELECT COUNT(*) FROM ") + m_table->quotedName + where, params);
    int count = q.next() ? q.value(0).toInt() : 0;
    for (const auto &[rid, e] : m_cache) {
        Row r{rid, e.current};
        if (e.kind != CacheKind::Deleted && matches(r, conds) && inRange(r))
            ++count;
    }
    return count;
}

bool Dataset::findKey(const QVariantList &values)
{
    checkBrowse("search");
    postPendingEdit();
    if (values.size() > m_order.size())
        throw std::invalid_argument("more key values than the index has fields");
    QVector<Condition> eq;
    for (int i = 0; i < values.size(); ++i)
        eq.push_back({m_order[i], Op::Eq, fieldvalue::coerce(m_table->fields[m_order[i]], values[i])});
    if (!moveTo(fetch(eq, std::nullopt, true)))
        return false;
    m_bof = m_eof = false;
    return true;
}

bool Dataset::findNearest(const QVariantList &values)
{
    checkBrowse("search");
    postPendingEdit();
    Bound b{{}, true, true};
    for (int i = 0; i < values.size() && i < m_order.size(); ++i)
        b.values << fieldvalue::coerce(m_table->fields[m_order[i]], values[i]);
    if (moveTo(fetch({}, b, true))) {
        m_bof = m_eof = false;
        return true;
    }
    last();
    m_eof = true;
    return false;
}

bool Dataset::locate(const QStringList &fields, const QVariantList &values)
{
    checkBrowse("search");
    postPendingEdit();
    QVector<Condition> eq;
    for (int i = 0; i < fields.size(); ++i) {
        const int f = fieldOrThrow(fields[i]);
        eq.push_back({f, Op::Eq, fieldvalue::coerce(m_table->fields[f], values.value(i))});
    }
    if (!moveTo(fetch(eq, std::nullopt, true)))
        return false;
    m_bof = m_eof = false;
    return true;
}

QVariant Dataset::lookup(const QStringList &fields, const QVariantList &values, const QString &resultField)
{
    const int result = fieldOrThrow(resultField);
    QVector<Condition> eq;
    for (int i = 0; i < fields.size(); ++i) {
        const int f = fieldOrThrow(fields[i]);
        if (isNullValue(values.value(i)))
            return {};
        eq.push_back({f, Op::Eq, fieldvalue::coerce(m_table->fields[f], values.value(i))});
    }
    const std::optional<Row> r = fetch(eq, std::nullopt, true);
    return r ? r->values[result] : QVariant();
}

void Dataset::refresh()
{
    checkBrowse("refresh");
    if (m_state != DatasetState::Browse || !m_hasRow)
        return;
    if (const auto it = m_cache.find(m_row.rid); it != m_cache.end() && it->second.kind != CacheKind::Deleted) {
        setCurrent(Row{m_row.rid, it->second.current}, false);
        return;
    }
    if (m_row.rid > 0)
        if (auto v = rowwriter::read(m_db, *m_table, m_row.rid)) {
            setCurrent(Row{m_row.rid, *v}, false);
            return;
        }
    first();
}

// --- current record, notifications ------------------------------------------------------

void Dataset::setCurrent(std::optional<Row> row, bool scrolled)
{
    m_hasRow = row.has_value();
    m_row = row ? std::move(*row) : Row{};
    computeCalculated();
    if (scrolled) {
        if (afterScroll && m_hasRow)
            afterScroll(*this);
        if (m_freeze == 0)
            masterScrolled();
    }
    notify();
}

void Dataset::masterScrolled()
{
    for (Dataset *d : std::as_const(m_details))
        if (d->isOpen()) {
            d->postPendingEdit();
            d->viewChanged(); // the link values are new
            d->first();
        }
}

void Dataset::notify()
{
    if (m_freeze > 0) {
        m_pendingNotify = true;
        return;
    }
    m_pendingNotify = false;
    Q_EMIT changed();
}

void Dataset::enableControls()
{
    if (m_freeze == 0 || --m_freeze > 0)
        return;
    if (m_pendingNotify) {
        masterScrolled();
        notify();
    }
}

void Dataset::computeCalculated()
{
    m_calcValues.clear();
    if (onCalcFields && m_hasRow && !m_calcNames.isEmpty())
        onCalcFields(*this);
}

// --- fields -----------------------------------------------------------------------------

void Dataset::addCalculatedField(const QString &name)
{
    m_calcNames << name.toLower();
}

void Dataset::addLookupField(const QString &name, Dataset *source, const QStringList &keyFields,
                             const QStringList &sourceKeyFields, const QString &resultField)
{
    m_lookups.insert(name.toLower(), Lookup{source, keyFields, sourceKeyFields, resultField});
}

void Dataset::setFieldChange(const QString &field, Handler handler)
{
    fieldOrThrow(field);
    m_fieldChange.insert(field.toLower(), std::move(handler));
}

QVariant Dataset::value(QStringView field) const
{
    const int i = m_table->fieldIndex(field);
    if (i >= 0)
        return m_hasRow ? m_row.values[i] : QVariant();
    const QString lower = field.toString().toLower();
    if (m_calcNames.contains(lower))
        return m_calcValues.value(lower);
    if (const auto it = m_lookups.find(lower); it != m_lookups.end()) {
        QVariantList keys;
        for (const QString &k : it->keyFields)
            keys << value(k);
        return it->source->lookup(it->sourceKeyFields, keys, it->resultField);
    }
    throw std::invalid_argument(QStringLiteral("%1 has no field %2").arg(m_table->fileName, field).toStdString());
}

bool Dataset::isNull(QStringView field) const
{
    return isNullValue(value(field));
}

Money Dataset::money(QStringView field) const
{
    const QVariant v = value(field);
    return isNullValue(v) ? Money() : v.value<Money>();
}

void Dataset::setValue(QStringView field, const QVariant &v)
{
    const QString lower = field.toString().toLower();
    if (m_calcNames.contains(lower)) {
        m_calcValues.insert(lower, v);
        return;
    }
    const int i = fieldOrThrow(field);
    if (m_state != DatasetState::Insert && m_state != DatasetState::Edit)
        throw std::logic_error(QStringLiteral("%1: field %2 can only be set while a record is inserted or edited")
                                   .arg(m_table->fileName, field)
                                   .toStdString());
    m_row.values[i] = fieldvalue::coerce(m_table->fields[i], v);
    if (const auto it = m_fieldChange.find(lower); it != m_fieldChange.end() && *it)
        (*it)(*this);
    computeCalculated();
    notify();
}

// --- states -----------------------------------------------------------------------------

void Dataset::insert()
{
    checkBrowse("insert into");
    postPendingEdit();
    if (beforeInsert)
        beforeInsert(*this);
    m_saved = m_hasRow ? std::optional<Row>(m_row) : std::nullopt;
    Row fresh;
    fresh.values.resize(m_table->fields.size());
    for (int i = 0; i < m_table->fields.size(); ++i)
        if (!m_table->fields[i].defaultValue.isEmpty())
            fresh.values[i] = fieldvalue::coerce(m_table->fields[i], m_table->fields[i].defaultValue);
    if (m_master && m_master->m_hasRow)
        for (int i = 0; i < m_linkFields.size(); ++i)
            fresh.values[m_linkFields[i]] =
                fieldvalue::coerce(m_table->fields[m_linkFields[i]], m_master->value(m_masterFields[i]));
    m_row = fresh;
    m_hasRow = true;
    m_state = DatasetState::Insert;
    computeCalculated();
    if (onNewRecord)
        onNewRecord(*this);
    if (afterInsert)
        afterInsert(*this);
    notify();
}

void Dataset::edit()
{
    checkBrowse("edit");
    if (m_state == DatasetState::Insert || m_state == DatasetState::Edit)
        return;
    if (!m_hasRow) { // editing an empty view starts a new record, as the bookkeeping rules expect
        insert();
        return;
    }
    if (beforeEdit)
        beforeEdit(*this);
    m_saved = m_row;
    m_state = DatasetState::Edit;
    if (afterEdit)
        afterEdit(*this);
    notify();
}

void Dataset::post()
{
    if (m_state != DatasetState::Insert && m_state != DatasetState::Edit)
        return;
    if (beforePost)
        beforePost(*this);
    for (int i = 0; i < m_table->fields.size(); ++i)
        if (m_table->fields[i].required && isNullValue(m_row.values[i]))
            throw DbError(DbError::Kind::Other,
                          QStringLiteral("Field '%1' must have a value.").arg(m_table->fields[i].label));
    if (m_state == DatasetState::Insert)
        writeInsert(m_row);
    else
        writeUpdate(*m_saved, m_row);
    m_state = DatasetState::Browse;
    m_saved.reset();
    computeCalculated();
    if (afterPost)
        afterPost(*this);
    notify();
}

void Dataset::cancel()
{
    if (m_state != DatasetState::Insert && m_state != DatasetState::Edit)
        return;
    if (beforeCancel)
        beforeCancel(*this);
    m_hasRow = m_saved.has_value();
    m_row = m_saved ? *m_saved : Row{};
    m_saved.reset();
    m_state = DatasetState::Browse;
    computeCalculated();
    if (afterCancel)
        afterCancel(*this);
    notify();
}

void Dataset::remove()
{
    checkBrowse("delete from");
    if (m_state == DatasetState::Insert) {
        cancel();
        return;
    }
    if (m_state == DatasetState::Edit)
        cancel();
    if (!m_hasRow)
        throw std::logic_error(
            QStringLiteral("%1: there is no record to delete").arg(m_table->fileName).toStdString());
    if (beforeDelete)
        beforeDelete(*this);
    const Row gone = m_row;
    writeDelete(gone);
    if (!moveTo(fetch({}, boundAt(gone, true), true)) && !moveTo(fetch({}, boundAt(gone, false), false))) {
        setCurrent(std::nullopt);
        m_bof = m_eof = true;
    }
    if (afterDelete)
        afterDelete(*this);
}

// --- writing: straight through, or into the cache ---------------------------------------

void Dataset::writeInsert(Row &row)
{
    if (m_cached) {
        row.rid = m_nextTempRid++;
        m_cache[row.rid] = CacheEntry{CacheKind::Inserted, {}, row.values};
        return;
    }
    row.rid = rowwriter::insert(m_db, *m_table, row.values);
    if (m_table->storeMayChangeRows())
        if (auto stored = rowwriter::read(m_db, *m_table, row.rid))
            row.values = *stored;
}

void Dataset::writeUpdate(const Row &original, const Row &current)
{
    if (m_cached) {
        auto it = m_cache.find(current.rid);
        if (it != m_cache.end())
            it->second.current = current.values;
        else
            m_cache[current.rid] = CacheEntry{CacheKind::Modified, original.values, current.values};
        return;
    }
    rowwriter::update(m_db, *m_table, current.rid, original.values, current.values);
    if (m_table->hasDeltaFields())
        if (auto stored = rowwriter::read(m_db, *m_table, current.rid))
            m_row.values = *stored; // balances other workstations added are now in view
}

void Dataset::writeDelete(const Row &row)
{
    if (m_cached) {
        auto it = m_cache.find(row.rid);
        if (it == m_cache.end())
            m_cache[row.rid] = CacheEntry{CacheKind::Deleted, row.values, row.values};
        else if (it->second.kind == CacheKind::Inserted)
            m_cache.erase(it);
        else
            it->second.kind = CacheKind::Deleted;
        return;
    }
    rowwriter::remove(m_db, *m_table, row.rid);
}

void Dataset::cancelUpdates()
{
    if (m_state == DatasetState::Insert || m_state == DatasetState::Edit)
        cancel();
    m_cache.clear();
    viewChanged(); // rows the cache stood in for are back in view
    if (!isOpen())
        return;
    if (m_hasRow && m_row.rid > 0)
        refresh();
    else
        first();
}
