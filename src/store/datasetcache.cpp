// The dataset's cache of pending changes and its index in key order: every change of the cache
// goes through here, so the index always shows exactly the cached rows in view.
#include "store/dataset.h"

#include "store/fieldvalue.h"

#include <algorithm>

bool Dataset::CacheOrder::operator()(qint64 a, qint64 b) const
{
    return dataset->compareOrder(dataset->cachedRow(a), dataset->cachedRow(b)) < 0;
}

bool Dataset::CacheOrder::operator()(qint64 a, const CacheProbe &before) const
{
    return before(dataset->cachedRow(a));
}

Dataset::Row Dataset::cachedRow(qint64 rid) const
{
    return Row{rid, m_cache.at(rid).current};
}

// The index compares current values: a row leaves it before its values change.
void Dataset::putCached(qint64 rid, CacheEntry entry)
{
    eraseCached(rid);
    const bool inView = entry.kind != CacheKind::Deleted;
    m_cache.emplace(rid, std::move(entry));
    if (inView)
        m_cacheOrder.insert(rid);
}

void Dataset::eraseCached(qint64 rid)
{
    const auto it = m_cache.find(rid);
    if (it == m_cache.end())
        return;
    if (it->second.kind != CacheKind::Deleted)
        m_cacheOrder.erase(rid);
    m_cache.erase(it);
}

void Dataset::clearCache()
{
    m_cacheOrder.clear();
    m_cache.clear();
    if (m_pendingChanges.drop)
        m_pendingChanges.drop();
}

// A new key order sorts the index anew.
void Dataset::reorderCache()
{
    m_cacheOrder.clear();
    for (const auto &[rid, e] : m_cache)
        if (e.kind != CacheKind::Deleted)
            m_cacheOrder.insert(rid);
}

// The first (or last) cached row of the view that matches the conditions and lies beyond the
// bound. Bounds that keep rows above them (the range's start, the bound read forward from, the
// leading key fields the conditions fix) are passed by the index's lower bound; the walk stops at
// the first row past a bound that keeps rows below it.
std::optional<Dataset::Row> Dataset::fetchCached(const QVector<Condition> &conds, const std::optional<Bound> &bound,
                                                 bool forward)
{
    if (m_cacheOrder.empty())
        return std::nullopt;
    Bound keyFrom{{}, true, true}, keyTo{{}, true, false};
    for (int f : std::as_const(m_order)) {
        const auto c = std::find_if(conds.begin(), conds.end(),
                                    [f](const Condition &c) { return c.field == f && c.op == Op::Eq; });
        if (c == conds.end())
            break;
        keyFrom.values << c->value;
        keyTo.values << c->value;
    }
    QVector<const Bound *> above, below;
    const auto add = [&](const Bound &b) { (b.above ? above : below) << &b; };
    if (!keyFrom.values.isEmpty()) {
        add(keyFrom);
        add(keyTo);
    }
    if (m_rangeFrom)
        add(*m_rangeFrom);
    if (m_rangeTo)
        add(*m_rangeTo);
    if (bound)
        add(*bound);
    const auto within = [this](const Row &r, const QVector<const Bound *> &bounds) {
        return std::all_of(bounds.begin(), bounds.end(), [&](const Bound *b) { return satisfies(r, *b); });
    };
    if (forward) {
        for (auto it = m_cacheOrder.lower_bound(CacheProbe([&](const Row &r) { return !within(r, above); }));
             it != m_cacheOrder.end(); ++it) {
            const Row r = cachedRow(*it);
            if (!within(r, below))
                return std::nullopt;
            if (matches(r, conds))
                return r;
        }
        return std::nullopt;
    }
    for (auto it = m_cacheOrder.lower_bound(CacheProbe([&](const Row &r) { return within(r, below); }));
         it != m_cacheOrder.begin();) {
        const Row r = cachedRow(*--it);
        if (!within(r, above))
            return std::nullopt;
        if (matches(r, conds))
            return r;
    }
    return std::nullopt;
}
