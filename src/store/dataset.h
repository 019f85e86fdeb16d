// Dataset: a view of one table in a key order, with an optional range, filter and master link,
// a current record, the three states browse/insert/edit with post, cancel and delete, the
// events that table rules hang on, calculated and lookup fields, and cached updates.
// Rows are read from SQL a few at a time; a table is never loaded whole for key access.
#pragma once

#include "base/money.h"
#include "store/abort.h"
#include "store/catalogue.h"
#include "store/rowwriter.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QVariant>
#include <functional>
#include <map>
#include <optional>
#include <set>

class Database;
class SqlResult;

enum class DatasetState { Inactive, Browse, Insert, Edit };

class Dataset : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(Dataset &)>;

    Dataset(Database &db, QStringView table, QObject *parent = nullptr);
    ~Dataset() override;

    [[nodiscard]] const TableDef &table() const { return *m_table; }
    [[nodiscard]] Database &database() const { return m_db; }

    // --- the view: set before or after open; an open dataset moves to its first row ---
    void setIndexFields(const QStringList &fields); // key order; default the table's key
    void setRange(const QVariantList &from, const QVariantList &to); // inclusive, on leading index fields
    void cancelRange();
    // A conjunction of simple comparisons: GL=TRUE, Type = "Opening", Period <> '00' and Amount > 0.
    // Throws std::invalid_argument for an expression it cannot read.
    void setFilter(const QString &expression);
    // Detail rows are those whose detailFields equal the master's current masterFields.
    void setMaster(Dataset *master, const QStringList &detailFields, const QStringList &masterFields);
    void setCachedUpdates(bool cached); // only with no pending edit

    void open();
    void close();
    [[nodiscard]] bool isOpen() const { return m_state != DatasetState::Inactive; }
    [[nodiscard]] DatasetState state() const { return m_state; }
    // A record is being added or edited (insert or edit state).
    [[nodiscard]] bool isBeingEntered() const { return m_state == DatasetState::Insert || m_state == DatasetState::Edit; }
    // Re-reads the current record (browse state).
    void refresh();

    // --- navigation ---
    bool first();
    bool last();
    bool next();
    bool prior();
    [[nodiscard]] bool eof() const { return m_eof; }
    [[nodiscard]] bool bof() const { return m_bof; }
    [[nodiscard]] bool isEmpty();
    [[nodiscard]] int recordCount();
    bool findKey(const QVariantList &values);     // exact on the leading index fields
    bool findNearest(const QVariantList &values); // first row whose index fields are >= values
    bool locate(const QStringList &fields, const QVariantList &values);
    // A field of the first row of this view matching the fields; does not move the cursor.
    [[nodiscard]] QVariant lookup(const QStringList &fields, const QVariantList &values, const QString &resultField);

    // --- the whole view for a grid: rows in order with their identities, the cursor stays ---
    struct ViewRow {
        qint64 rid = 0;
        FieldValues values;
    };
    [[nodiscard]] QVector<ViewRow> viewRows(int limit = 10000);
    [[nodiscard]] qint64 currentRowId() const { return m_hasRow ? m_row.rid : 0; }
    // Makes a row of viewRows() current; false when it is gone.
    bool gotoRowId(qint64 rid);

    // --- states ---
    void insert(); // also append: rows take their place by key when posted
    void append() { insert(); }
    void edit();
    void post();
    void cancel();
    void remove(); // delete of the current record; while inserting, a cancel

    // --- fields (by name, case-insensitive; table, calculated and lookup fields) ---
    [[nodiscard]] QVariant value(QStringView field) const;
    [[nodiscard]] bool isNull(QStringView field) const;
    [[nodiscard]] QString string(QStringView field) const { return value(field).toString(); }
    [[nodiscard]] Money money(QStringView field) const;
    [[nodiscard]] QDate date(QStringView field) const { return value(field).toDate(); }
    [[nodiscard]] QDateTime dateTime(QStringView field) const { return value(field).toDateTime(); }
    [[nodiscard]] bool boolean(QStringView field) const { return value(field).toBool(); }
    [[nodiscard]] double number(QStringView field) const { return value(field).toDouble(); }
    [[nodiscard]] qint64 integer(QStringView field) const { return value(field).toLongLong(); }
    // Stores a value in insert or edit state (a calculated field at any time), then runs the
    // field's change handler. Throws std::logic_error in browse, std::invalid_argument for a
    // value the field cannot hold.
    void setValue(QStringView field, const QVariant &value);
    void setMoney(QStringView field, Money m) { setValue(field, QVariant::fromValue(m)); }
    void clear(QStringView field) { setValue(field, QVariant()); }
    [[nodiscard]] const FieldValues &values() const { return m_row.values; }

    void addCalculatedField(const QString &name);
    void addLookupField(const QString &name, Dataset *source, const QStringList &keyFields,
                        const QStringList &sourceKeyFields, const QString &resultField);

    // --- events (see the order in the dataset documentation) ---
    Handler onNewRecord, beforeInsert, afterInsert, beforeEdit, afterEdit, beforePost, afterPost, beforeCancel,
        afterCancel, beforeDelete, afterDelete, onCalcFields, afterScroll;
    void setFieldChange(const QString &field, Handler handler);

    // --- display freeze: views are not told of changes, detail links do not follow ---
    void disableControls() { ++m_freeze; }
    void enableControls();
    [[nodiscard]] bool controlsDisabled() const { return m_freeze > 0; }

    // --- cached updates ---
    [[nodiscard]] bool cachedUpdates() const { return m_cached; }
    [[nodiscard]] bool hasPendingUpdates() const { return !m_cache.empty(); }
    void cancelUpdates();

    // Changes a rule keeps beside the cache and writes set-based (balances moved as deltas): the
    // cached apply writes them inside its transaction after the rows, and they are dropped with the
    // cache. Stored rows read meanwhile are shown with them; pendingChanged() tells the dataset
    // that rows read before are stale.
    struct PendingChanges {
        std::function<void(Database &)> write;
        std::function<void()> drop;
        std::function<void(FieldValues &)> show;
    };
    void setPendingChanges(PendingChanges changes) { m_pendingChanges = std::move(changes); }
    void pendingChanged() { viewChanged(); }

Q_SIGNALS:
    // The current record or the rows of the view changed.
    void changed();

private:
    friend class CachedApply;
    struct Row {
        qint64 rid = 0; // stored row id; negative for a row inserted into the cache
        FieldValues values;
    };
    enum class Op { Eq, Ne, Lt, Le, Gt, Ge };
    struct Condition {
        int field;
        Op op;
        QVariant value;
    };
    enum class CacheKind { Inserted, Modified, Deleted };
    struct CacheEntry {
        CacheKind kind;
        FieldValues original; // stored values (modified, deleted)
        FieldValues current;
    };
    struct Bound {
        QVector<QVariant> values; // prefix of the order tuple; a last extra value is the row id
        bool inclusive;
        bool above; // rows above (after) the bound, else below (before)
    };
    struct Lookup {
        Dataset *source;
        QStringList keyFields, sourceKeyFields;
        QString resultField;
    };

    std::optional<Row> fetch(const QVector<Condition> &extra, const std::optional<Bound> &bound, bool forward);
    QVector<Row> readStored(const QVector<Condition> &conds, std::optional<Bound> bound, bool forward, int want);
    std::optional<Row> nextStored(const QVector<Condition> &conds, bool forward);
    std::optional<Row> edge(bool forward);
    std::optional<Row> adjacent(bool forward);
    std::optional<Row> fetchCached(const QVector<Condition> &extra, const std::optional<Bound> &bound, bool forward);
    QVector<Condition> viewConditions(bool &empty) const;
    bool matches(const Row &r, const QVector<Condition> &conds) const;
    bool satisfies(const Row &r, const Bound &b) const;
    int compareOrder(const Row &a, const Row &b) const;
    Bound boundAt(const Row &r, bool above) const;
    QString sqlCondition(const Condition &c, QVariantList &params) const;
    QString whereSql(const QVector<Condition> &conds, const std::optional<Bound> &bound, QVariantList &params,
                     bool excludeCached = false) const;
    QString selectSql(const QString &where, bool forward) const;
    // The statement of readStored and its parameters: the text depends only on the shape of the
    // conditions and bounds (fields, operators, which values are empty), so it is built once per
    // shape; the parameters are the values, in the order the text takes them.
    QString readSql(const QVector<Condition> &conds, const std::optional<Bound> &bound, bool forward,
                    QVariantList &params) const;
    void boundParams(const Bound &b, QByteArray &shape, QVariantList &params) const;
    void viewChanged() { ++m_viewGeneration; }
    Row rowFrom(SqlResult &q) const;
    bool inRange(const Row &r) const;
    QString sqlBound(const Bound &b, QVariantList &params) const;

    void setCurrent(std::optional<Row> row, bool scrolled = true);
    bool moveTo(std::optional<Row> row);
    void checkBrowse(const char *operation) const;
    void postPendingEdit();
    // Calculated fields are computed when next read after the record changed: the same values
    // as computing them after every change, without the work for changes nobody reads between.
    void calculatedStale() { m_calcStale = true; }
    void computeCalculated() const;
    void notify();
    void masterScrolled();
    void writeInsert(Row &row);
    void writeUpdate(const Row &original, const Row &current);
    void writeDelete(const Row &row);
    int fieldOrThrow(QStringView name) const;

    Database &m_db;
    const TableDef *m_table;
    QVector<int> m_order; // field positions of the key order
    QString m_selectList, m_orderAscending, m_orderDescending; // SQL of the key order, built once
    QVector<Condition> m_filter;
    std::optional<Bound> m_rangeFrom, m_rangeTo;
    Dataset *m_master = nullptr;
    QVector<int> m_linkFields;
    QStringList m_masterFields;
    QVector<Dataset *> m_details;

    PendingChanges m_pendingChanges;
    DatasetState m_state = DatasetState::Inactive;
    Row m_row;                  // the current record (the edit buffer in insert and edit)
    std::optional<Row> m_saved; // the record before insert or edit, for cancel
    bool m_hasRow = false;
    bool m_bof = true, m_eof = true;
    int m_freeze = 0;
    bool m_pendingNotify = false;

    // Rows read ahead for next() and prior(): the stored rows that follow the current record.
    struct Page {
        QVector<Row> rows;
        int pos = 0;
        qint64 anchor = 0; // the current record the page follows
        bool forward = true;
        bool exhausted = false;
        quint64 dbGeneration = 0;
        quint64 viewGeneration = 0;
    };
    std::optional<Page> m_page;
    quint64 m_viewGeneration = 0;

    // The cache: pending changes by row id, and the rows it shows (inserted and modified) in the
    // key order, so that a read finds the cached rows it overlays without visiting every one.
    // A probe answers true for the rows that lie before the place sought.
    using CacheProbe = std::function<bool(const Row &)>;
    struct CacheOrder {
        const Dataset *dataset;
        using is_transparent = void;
        bool operator()(qint64 a, qint64 b) const;
        bool operator()(qint64 a, const CacheProbe &before) const;
    };
    [[nodiscard]] Row cachedRow(qint64 rid) const;
    void putCached(qint64 rid, CacheEntry entry);
    void eraseCached(qint64 rid);
    void clearCache();
    [[nodiscard]] std::optional<FieldValues> readStoredRow(qint64 rid) const; // as shown, pending changes included
    void reorderCache();

    bool m_cached = false;
    std::map<qint64, CacheEntry> m_cache;
    std::set<qint64, CacheOrder> m_cacheOrder{CacheOrder{this}};
    qint64 m_nextTempRid;

    mutable QHash<QByteArray, QString> m_readSql; // by shape; built for the present key order

    QStringList m_calcNames;
    mutable QHash<QString, QVariant> m_calcValues;
    mutable bool m_calcStale = true;
    QHash<QString, Lookup> m_lookups;
    QHash<QString, Handler> m_fieldChange;
};
