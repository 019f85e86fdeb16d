// Datasets: the view configuration, navigation, the record states with their events, fields, and
// writing straight through or into the cache. Reading the view is in datasetreading.cpp.
#include "store/dataset.h"

#include "store/database.h"
#include "store/datasetsql.h"
#include "store/fieldvalue.h"

#include <QRegularExpression>
#include <limits>
#include <stdexcept>

using datasetsql::ridColumn;

namespace {

// An invalid QVariant (never set) and a valid one holding null both count as null here, so a field
// that was never assigned fails the required check in post() the same way as one cleared to null.
bool isNullValue(const QVariant &v) { return !v.isValid() || v.isNull(); }

} // namespace

// Rows inserted into the cache get negative ids counted upward from half the most negative qint64,
// which leaves about 2^62 ids before zero; a positive id therefore always means a stored row,
// which refresh() and cancelUpdates() test with rid > 0.
Dataset::Dataset(Database &db, QStringView table, QObject *parent)
    : QObject(parent), m_db(db), m_table(&db.table(table)), m_nextTempRid(std::numeric_limits<qint64>::min() / 2)
{
    // The table's key becomes the default order, so the select list and order SQL exist before
    // open(); the dataset is still inactive here, so no navigation happens.
    setIndexFields(m_table->key);
}

Dataset::~Dataset()
{
    // Unlinking both ways leaves no dangling pointers: the master stops scrolling this dataset,
    // and each detail's m_master is cleared, so viewConditions() stops adding link conditions for
    // it.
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
    // The row id column comes first in the select list, followed by every table field in table
    // order, whatever the index fields are.
    QStringList cols{ridColumn()}, asc, desc;
    for (const FieldDef &f : m_table->fields)
        cols << f.quoted;
    for (int f : m_order) {
        asc << m_db.dialect().orderTerm(m_table->fields[f].quoted, true);
        desc << m_db.dialect().orderTerm(m_table->fields[f].quoted, false);
    }
    // Ending both orders with the row id makes the order total: with an index on Period, two rows
    // that both have Period '01' still sort by id, so a Bound built from a row (value prefix plus
    // row id) points at exactly one place.
    asc << m_db.dialect().orderTerm(ridColumn(), true);
    desc << m_db.dialect().orderTerm(ridColumn(), false);
    m_selectList = cols.join(u',');
    m_orderAscending = asc.join(u',');
    m_orderDescending = desc.join(u',');
    // The cached statements were built for the old order, so they are dropped; reorderCache()
    // re-sorts the cached rows by the new order, and viewChanged() makes any read-ahead page
    // stale.
    m_readSql.clear();
    reorderCache();
    viewChanged();
    // Range values belong to positions of the old index, so any range is discarded when the order
    // changes.
    m_rangeFrom.reset();
    m_rangeTo.reset();
    if (isOpen())
        first();
}

void Dataset::setRange(const QVariantList &from, const QVariantList &to)
{
    viewChanged();
    // A range may give fewer values than the index has fields; only that many leading fields are
    // bounded.
    if (from.size() > m_order.size() || to.size() > m_order.size())
        throw std::invalid_argument("a range has more values than the index has fields");
    // Both ends are inclusive: from bounds the rows above it and to bounds the rows below it, and
    // value i is coerced to the type of the i-th index field.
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
    // The two-character operators are listed before < and > so that "<=" is read as one operator;
    // a literal is either double-quoted, single-quoted, or a run of non-space characters.
    static const QRegularExpression term(
        QStringLiteral(R"(^\s*([A-Za-z_][A-Za-z0-9_]*)\s*(<>|<=|>=|=|<|>)\s*("[^"]*"|'[^']*'|[^\s]+)\s*$)"));
    static const QRegularExpression andWord(QStringLiteral(R"(\s+and\s+)"), QRegularExpression::CaseInsensitiveOption);
    QVector<Condition> conds;
    if (!expression.trimmed().isEmpty()) {
        // Splitting on whitespace-bounded "and" (any case) turns `Type = "Opening" and Amount > 0`
        // into two terms: Type Eq Opening, and Amount Gt 0. Every term must match the regex, or
        // the whole filter throws.
        for (const QString &part : expression.split(andWord)) {
            const auto m = term.match(part);
            if (!m.hasMatch())
                throw std::invalid_argument(QStringLiteral("cannot read the filter \"%1\"").arg(expression).toStdString());
            const int f = fieldOrThrow(m.captured(1));
            static const QHash<QString, Op> ops{{QStringLiteral("="), Op::Eq},  {QStringLiteral("<>"), Op::Ne},
                                                {QStringLiteral("<"), Op::Lt},  {QStringLiteral("<="), Op::Le},
                                                {QStringLiteral(">"), Op::Gt},  {QStringLiteral(">="), Op::Ge}};
            QString literal = m.captured(3);
            // A quoted literal loses its first and last character, so "Opening" becomes Opening
            // before it is coerced to the field's type.
            if (literal.size() >= 2 && (literal.front() == u'"' || literal.front() == u'\''))
                literal = literal.mid(1, literal.size() - 2);
            conds.push_back({f, ops.value(m.captured(2)), fieldvalue::coerce(m_table->fields[f], literal)});
        }
    }
    // The conditions are assigned only after every term has parsed, so a throw leaves the previous
    // filter in force.
    m_filter = conds;
    if (isOpen())
        first();
}

void Dataset::setMaster(Dataset *master, const QStringList &detailFields, const QStringList &masterFields)
{
    viewChanged();
    if (detailFields.size() != masterFields.size())
        throw std::invalid_argument("a master link needs as many detail fields as master fields");
    // Leaving the old master's list first keeps this dataset in at most one master's detail list;
    // passing nullptr drops the link altogether.
    if (m_master)
        m_master->m_details.removeAll(this);
    m_master = master;
    m_linkFields.clear();
    for (const QString &f : detailFields)
        m_linkFields << fieldOrThrow(f);
    // Master fields are kept as names and read through the master's value() on every use, so they
    // may also be calculated or lookup fields of the master.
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
    // Switching the cache off discards the pending changes through cancelUpdates(); they are not
    // written.
    if (!cached && !m_cache.empty())
        cancelUpdates();
    m_cached = cached;
}

void Dataset::open()
{
    if (isOpen())
        return;
    // The state must be Browse before first(), because checkBrowse() rejects an inactive dataset.
    m_state = DatasetState::Browse;
    viewChanged();
    first();
}

void Dataset::close()
{
    m_state = DatasetState::Inactive;
    // Closing drops any edit buffer without posting it, and discards the cache and the read-ahead
    // page; bof and eof both become true, as for an empty view.
    m_saved.reset();
    clearCache();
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
        // A detail whose master is closed or has no current row shows nothing rather than every
        // row.
        if (!m_master->isOpen() || !m_master->m_hasRow) {
            empty = true;
            return conds;
        }
        // Link conditions use the master's current values, coerced to the detail field types, and
        // are added to the filter on each call.
        for (int i = 0; i < m_linkFields.size(); ++i)
            conds.push_back({m_linkFields[i], Op::Eq,
                             fieldvalue::coerce(m_table->fields[m_linkFields[i]], m_master->value(m_masterFields[i]))});
    }
    return conds;
}

// --- navigation -------------------------------------------------------------------------

void Dataset::checkBrowse(const char *operation) const
{
    // Any state except Inactive passes, including Insert and Edit.
    if (!isOpen())
        throw std::logic_error(QStringLiteral("%1: cannot %2 a closed dataset")
                                   .arg(m_table->fileName, QString::fromLatin1(operation))
                                   .toStdString());
}

// Navigation posts a pending edit before moving; a failing post (for example a required field)
// throws, and the cursor does not move.
void Dataset::postPendingEdit()
{
    if (m_state == DatasetState::Insert || m_state == DatasetState::Edit)
        post();
}

// When no row was found, the current record is left as it is, so a failed find keeps the cursor
// where it was.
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
    // first() always sets bof, and sets eof only when no row exists; an empty view therefore has
    // both set.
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
    // With no current record, next() behaves as first() and prior() as last().
    if (!m_hasRow)
        return first();
    if (moveTo(adjacent(true))) {
        m_bof = m_eof = false;
        return true;
    }
    // At the end the current record stays, and only eof is set.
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
    // A record being inserted makes the view non-empty, even before it is posted.
    if (m_state == DatasetState::Insert)
        return false;
    bool empty = false;
    const QVector<Condition> conds = viewConditions(empty);
    if (empty)
        return true;
    // A cached row matching the view decides the question without reading the store; otherwise one
    // row is read from the store.
    if (fetchCached(conds, std::nullopt, true)) // a row the cache holds answers without a read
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
    // whereSql() is asked to exclude cached rows, and the loop below adds back each cached row
    // that is not deleted and still matches the conditions and range, so a pending change is not
    // counted twice.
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
    // More values than index fields throws; fewer values match on the leading fields only, and the
    // first matching row in key order becomes current.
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
    // Unlike findKey(), values beyond the index length are ignored here; the inclusive bound above
    // them finds the first row at or after the values.
    for (int i = 0; i < values.size() && i < m_order.size(); ++i)
        b.values << fieldvalue::coerce(m_table->fields[m_order[i]], values[i]);
    if (moveTo(fetch({}, b, true))) {
        m_bof = m_eof = false;
        return true;
    }
    // When no row lies at or after the values, the cursor goes to the last row with eof set, and
    // the call returns false.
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
        // Any table fields may be used; a missing value becomes an invalid QVariant before
        // coercion.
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
        // A null key value yields a null result without any read. The cursor never moves here.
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
    // A cached row that is not deleted is shown with its pending values; scrolled is false, so
    // afterScroll and the detail links are not triggered.
    if (const auto it = m_cache.find(m_row.rid); it != m_cache.end() && it->second.kind != CacheKind::Deleted) {
        setCurrent(Row{m_row.rid, it->second.current}, false);
        return;
    }
    // Only stored rows can be re-read; if the row is no longer stored, the view moves to its first
    // row.
    if (m_row.rid > 0)
        if (auto v = readStoredRow(m_row.rid)) {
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
    calculatedStale();
    if (scrolled) {
        if (afterScroll && m_hasRow)
            afterScroll(*this);
        // While controls are disabled, details do not follow; enableControls() re-syncs them
        // later.
        if (m_freeze == 0)
            masterScrolled();
    }
    notify();
}

void Dataset::masterScrolled()
{
    for (Dataset *d : std::as_const(m_details))
        if (d->isOpen()) {
            // Each open detail posts its own edit first, then re-reads from its first row using
            // the new link values.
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
    // An unbalanced call with m_freeze at 0 does nothing, and only the enable that brings the
    // count to zero acts. For example, after two disables one enable leaves the count at 1.
    if (m_freeze == 0 || --m_freeze > 0)
        return;
    // notify() sets the pending flag, and so does any scroll, because setCurrent() notifies. The
    // details are re-synced first, then a single changed() signal replaces all the ones held back.
    if (m_pendingNotify) {
        masterScrolled();
        notify();
    }
}

void Dataset::computeCalculated() const
{
    if (!m_calcStale)
        return;
    // The flag is cleared before the handler runs: the handler's setValue() calls reach
    // computeCalculated() again, and these calls then return at once instead of clearing the
    // values being set.
    m_calcStale = false;
    m_calcValues.clear();
    if (onCalcFields && m_hasRow && !m_calcNames.isEmpty())
        onCalcFields(const_cast<Dataset &>(*this)); // sets only the calculated fields
}

// --- fields -----------------------------------------------------------------------------

void Dataset::addCalculatedField(const QString &name)
{
    // Names are kept lower-case so that value() and setValue() match them whatever case the caller
    // uses; lookup names at 442 work the same way.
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
    // Table fields are resolved first, then calculated fields, then lookup fields, so a calculated
    // or lookup name equal to a table field is never reached.
    if (i >= 0)
        return m_hasRow ? m_row.values[i] : QVariant();
    const QString lower = field.toString().toLower();
    if (m_calcNames.contains(lower)) {
        computeCalculated();
        return m_calcValues.value(lower);
    }
    // A lookup reads its key values from this record and queries the source on every read; nothing
    // is cached.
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
    // Calculated fields and field-change handlers are keyed by the lower-case name; most datasets
    // have neither, and rules set fields many times per posted line, so the name is only lowered
    // when there is something to find.
    if (!m_calcNames.isEmpty()) {
        const QString lower = field.toString().toLower();
        if (m_calcNames.contains(lower)) {
            computeCalculated();
            m_calcValues.insert(lower, v);
            return;
        }
    }
    // Only table fields reach this point; the state check comes after the name check, so an
    // unknown name throws invalid_argument even in browse.
    const int i = fieldOrThrow(field);
    if (m_state != DatasetState::Insert && m_state != DatasetState::Edit)
        throw std::logic_error(QStringLiteral("%1: field %2 can only be set while a record is inserted or edited")
                                   .arg(m_table->fileName, field)
                                   .toStdString());
    m_row.values[i] = fieldvalue::coerce(m_table->fields[i], v);
    // The change handler runs after the new value is stored, so it sees that value, and it may
    // itself set other fields.
    if (!m_fieldChange.isEmpty())
        if (const auto it = m_fieldChange.find(field.toString().toLower()); it != m_fieldChange.end() && *it)
            (*it)(*this);
    calculatedStale();
    notify();
}

// --- states -----------------------------------------------------------------------------

void Dataset::insert()
{
    checkBrowse("insert into");
    postPendingEdit();
    // beforeInsert runs before anything changes, so a throw from it leaves the current record and
    // the state as they were.
    if (beforeInsert)
        beforeInsert(*this);
    // The record that was current is kept, so cancel() can return to it; on an empty view nothing
    // is kept.
    m_saved = m_hasRow ? std::optional<Row>(m_row) : std::nullopt;
    Row fresh;
    fresh.values.resize(m_table->fields.size());
    for (int i = 0; i < m_table->fields.size(); ++i)
        if (!m_table->fields[i].defaultValue.isEmpty())
            fresh.values[i] = fieldvalue::coerce(m_table->fields[i], m_table->fields[i].defaultValue);
    // Link values from the master's current row override the field defaults.
    if (m_master && m_master->m_hasRow)
        for (int i = 0; i < m_linkFields.size(); ++i)
            fresh.values[m_linkFields[i]] =
                fieldvalue::coerce(m_table->fields[m_linkFields[i]], m_master->value(m_masterFields[i]));
    m_row = fresh;
    m_hasRow = true;
    m_state = DatasetState::Insert;
    calculatedStale();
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
    // An empty view has nothing to edit, so edit() starts a new record instead.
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
    // beforePost may still change values; the required check comes after it.
    if (beforePost)
        beforePost(*this);
    // A throw here leaves the state as Insert or Edit with the buffer intact, so the caller can
    // fix the values or cancel.
    for (int i = 0; i < m_table->fields.size(); ++i)
        if (m_table->fields[i].required && isNullValue(m_row.values[i]))
            throw DbError(DbError::Kind::Other,
                          QStringLiteral("Field '%1' must have a value.").arg(m_table->fields[i].label));
    // writeInsert() stores the new id in m_row; an update passes the saved row so the writer knows
    // the values from before the edit.
    if (m_state == DatasetState::Insert)
        writeInsert(m_row);
    else
        writeUpdate(*m_saved, m_row);
    m_state = DatasetState::Browse;
    m_saved.reset();
    calculatedStale();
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
    // After a cancelled insert on an empty view there is no saved row, so the view has no current
    // record again.
    m_hasRow = m_saved.has_value();
    m_row = m_saved ? *m_saved : Row{};
    m_saved.reset();
    m_state = DatasetState::Browse;
    calculatedStale();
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
    // A pending edit is cancelled first, so the delete works on the row as it was read.
    if (m_state == DatasetState::Edit)
        cancel();
    if (!m_hasRow)
        throw std::logic_error(
            QStringLiteral("%1: there is no record to delete").arg(m_table->fileName).toStdString());
    if (beforeDelete)
        beforeDelete(*this);
    const Row gone = m_row;
    writeDelete(gone);
    // The cursor moves to the row after the deleted one's place in key order; failing that, to the
    // row before; if neither exists, the view is empty.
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
    // A cached insert gets a temporary negative id and an Inserted entry with no original values.
    if (m_cached) {
        row.rid = m_nextTempRid++;
        putCached(row.rid, CacheEntry{CacheKind::Inserted, {}, row.values});
        return;
    }
    row.rid = rowwriter::insert(m_db, *m_table, row.values);
    // When the store may change rows, the row is read back so that the buffer shows the values
    // actually stored.
    if (m_table->storeMayChangeRows())
        if (auto stored = rowwriter::read(m_db, *m_table, row.rid))
            row.values = *stored;
}

void Dataset::writeUpdate(const Row &original, const Row &current)
{
    if (m_cached) {
        const auto it = m_cache.find(current.rid);
        // An existing entry keeps its kind and its first original values: a stored A=1 edited to 2
        // and then to 3 stays Modified with original 1 and current 3, and a cached insert stays
        // Inserted.
        if (it != m_cache.end())
            putCached(current.rid, CacheEntry{it->second.kind, it->second.original, current.values});
        else
            putCached(current.rid, CacheEntry{CacheKind::Modified, original.values, current.values});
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
        const auto it = m_cache.find(row.rid);
        // A row deleted for the first time keeps its values as the original; a cached insert was
        // never stored, so its entry is simply removed; a modified row becomes Deleted but keeps
        // its stored original.
        if (it == m_cache.end())
            putCached(row.rid, CacheEntry{CacheKind::Deleted, row.values, row.values});
        else if (it->second.kind == CacheKind::Inserted)
            eraseCached(row.rid);
        else
            putCached(row.rid, CacheEntry{CacheKind::Deleted, it->second.original, it->second.current});
        return;
    }
    rowwriter::remove(m_db, *m_table, row.rid);
}

void Dataset::cancelUpdates()
{
    if (m_state == DatasetState::Insert || m_state == DatasetState::Edit)
        cancel();
    clearCache();
    viewChanged(); // rows the cache stood in for are back in view
    if (!isOpen())
        return;
    // Cancelling the edit above made the state Browse, which refresh() needs. A stored current row
    // is re-read now that the cache is empty; a temporary row no longer exists, so the view starts
    // again from its first row.
    if (m_hasRow && m_row.rid > 0)
        refresh();
    else
        first();
}
