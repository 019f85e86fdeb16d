#include "store/cachedapply.h"

#include "store/database.h"
#include "store/dataset.h"

#include <map>
#include <optional>

void CachedApply::apply(Database &db, const QVector<Dataset *> &datasets)
{
    for (Dataset *d : datasets)
        if (d->isBeingEntered())
            throw std::logic_error(QStringLiteral("%1: post or cancel the record before applying its updates")
                                       .arg(d->table().fileName)
                                       .toStdString());
    QVector<std::map<qint64, qint64>> newRids;
    // The current rows of tables whose store changes what was written (balances merged, numbers
    // assigned), read back inside the write transaction: no second lock for the reads.
    QVector<std::optional<FieldValues>> storedRows;
    // Run again whole when the server ends it for crossing another workstation's write: the
    // caches stay pending until the commit.
    db.writeTransaction([&] {
        newRids = QVector<std::map<qint64, qint64>>(datasets.size());
        storedRows = QVector<std::optional<FieldValues>>(datasets.size());
        for (int i = 0; i < datasets.size(); ++i) {
            // Deletes first, then changes, then inserts: a key a deleted or changed row gives up
            // may be taken by a row entered after it.
            Dataset &d = *datasets[i];
            for (const auto &[rid, e] : d.m_cache)
                if (e.kind == Dataset::CacheKind::Deleted)
                    rowwriter::remove(db, d.table(), rid);
            for (const auto &[rid, e] : d.m_cache)
                if (e.kind == Dataset::CacheKind::Modified)
                    rowwriter::update(db, d.table(), rid, e.original, e.current);
            for (const auto &[rid, e] : d.m_cache)
                if (e.kind == Dataset::CacheKind::Inserted)
                    newRids[i][rid] = rowwriter::insert(db, d.table(), e.current);
        }
        for (Dataset *d : datasets)
            if (d->m_pendingChanges.write)
                d->m_pendingChanges.write(db);
        for (int i = 0; i < datasets.size(); ++i) {
            const Dataset &d = *datasets[i];
            if (!d.isOpen() || !d.m_hasRow || !d.table().storeMayChangeRows())
                continue;
            const auto it = newRids[i].find(d.m_row.rid);
            const qint64 rid = it != newRids[i].end() ? it->second : d.m_row.rid;
            if (rid > 0)
                storedRows[i] = rowwriter::read(db, d.table(), rid);
        }
    });
    for (int i = 0; i < datasets.size(); ++i) {
        Dataset &d = *datasets[i];
        d.clearCache();
        if (!d.isOpen() || !d.m_hasRow)
            continue;
        if (const auto it = newRids[i].find(d.m_row.rid); it != newRids[i].end())
            d.m_row.rid = it->second;
        if (storedRows[i])
            d.setCurrent(Dataset::Row{d.m_row.rid, *storedRows[i]}, false); // show what was stored
        else if (d.table().storeMayChangeRows())
            d.refresh();
        else
            d.viewChanged();
    }
}

void CachedApply::cancel(const QVector<Dataset *> &datasets)
{
    for (Dataset *d : datasets)
        d->cancelUpdates();
}
