/*
 * Writes and reads records of catalogue tables by row id, building each statement from the table
 * definition and converting values to and from stored form with fieldvalue. Statements that vary
 * only by table and a bitmask are obtained through Database::madeSql under a name and that mask.
 * update writes only fields that differ between the original and current values, adding the
 * difference to delta fields instead of overwriting them. Both update and remove throw DbError
 * unless exactly one row was touched. insert into a keyed table with delta fields merges into an
 * existing row of the same key.
 */
#include "store/rowwriter.h"

#include "store/database.h"
#include "store/fieldvalue.h"

#include <QSqlQuery>

namespace rowwriter {

namespace {

// A statement's variant: which of its key fields are null, or which of its auto-increment
// fields get their number from the store.
quint64 variantBit(int ordinal)
{
    // The variant is a 64-bit mask, so a 65th key or auto-increment field has no bit.
    if (ordinal >= 64)
        throw std::logic_error("a table with more than 64 key or auto-increment fields");
    return 1ull << ordinal;
}

const QString &rid()
{
    static const QString r = Database::quote(QString::fromLatin1(Database::RowId));
    return r;
}

Money moneyOf(const QVariant &v)
{
    // A null or invalid value counts as a default Money.
    return v.isNull() || !v.isValid() ? Money() : v.value<Money>();
}

// Deltas of a balance-like field in stored form (money units or plain numbers).
QVariant deltaOf(const FieldDef &f, const QVariant &from, const QVariant &to)
{
    // Example: a money field going from 10.00 to 12.50 yields the units of 2.50; integer types
    // subtract as 64-bit integers.
    if (f.type == FieldType::Money)
        return qlonglong((moneyOf(to) - moneyOf(from)).units());
    if (f.type == FieldType::Float)
        return to.toDouble() - from.toDouble();
    return to.toLongLong() - from.toLongLong();
}

bool differs(const FieldDef &f, const QVariant &a, const QVariant &b)
{
    const bool an = a.isNull() || !a.isValid(), bn = b.isNull() || !b.isValid();
    if (an || bn)
        return an != bn;
    // For strings an equal compare is not enough: the texts must also match exactly to count as
    // unchanged.
    return fieldvalue::compare(f, a, b) != 0 || (f.type == FieldType::String && a.toString() != b.toString());
}

std::optional<qint64> findByKey(Database &db, const TableDef &t, const FieldValues &values)
{
    QVariantList params;
    // A null key value cannot match "= ?", so each null key field sets its bit and is tested with
    // IS NULL instead, and the mask picks the statement text. Example: key (JnlNo, ItemNo) with
    // ItemNo null gives mask 2, "JnlNo = ? AND ItemNo IS NULL" and one parameter.
    quint64 nulls = 0;
    for (int k = 0; k < t.key.size(); ++k) {
        const int i = t.fieldIndex(t.key[k]);
        const QVariant v = fieldvalue::toStored(t.fields[i], values[i]);
        if (v.isNull())
            nulls |= variantBit(k);
        else
            params << v;
    }
    const QString &sql = db.madeSql(t, "rowwriter find by key", nulls, [&] {
        QStringList where;
        for (int k = 0; k < t.key.size(); ++k)
            where << t.fields[t.fieldIndex(t.key[k])].quoted
                         + (nulls & variantBit(k) ? QStringLiteral(" IS NULL") : QStringLiteral(" = ?"));
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(rid(), t.quotedName, where.join(QStringLiteral(" AND ")));
    });
    SqlResult q = db.exec(sql, params);
    // Only the first matching row is taken.
    if (q.next())
        return q.value(0).toLongLong();
    return std::nullopt;
}

void requireOneRow(const SqlResult &q, const TableDef &t)
{
    // Zero touched rows means the row is gone; any count other than one is reported as a change by
    // another user.
    if (q.numRowsAffected() != 1)
        throw DbError(DbError::Kind::Missing,
                      QStringLiteral("A record of %1 was changed or deleted by another user.").arg(t.fileName));
}

} // namespace

qint64 insert(Database &db, const TableDef &t, const FieldValues &values)
{
    // A record whose key already exists is merged into it. zero copies the plain fields, so update
    // sees them unchanged and leaves the stored ones. Delta fields stay null in zero, so their
    // whole new value is added. Example: stored Dr 100 plus an inserted Dr 40 gives 140.
    if (!t.key.isEmpty() && t.hasDeltaFields()) {
        if (const auto existing = findByKey(db, t, values)) {
            FieldValues zero(values.size());
            for (int i = 0; i < t.fields.size(); ++i)
                if (!t.fields[i].delta && !t.key.contains(t.fields[i].name))
                    zero[i] = values[i]; // the stored row keeps its other fields; balances add
            update(db, t, *existing, zero, values);
            return *existing;
        }
    }
    // Numbers assigned by the store: an auto-increment field given no value.
    quint64 assigned = 0;
    QVariantList params;
    params.reserve(t.fields.size());
    // autoInc counts the auto-increment fields seen so far, giving each its bit; one without a
    // value sets its bit and gets no parameter.
    for (int i = 0, autoInc = 0; i < t.fields.size(); ++i) {
        const FieldDef &f = t.fields[i];
        if (f.type == FieldType::AutoInc && (values[i].isNull() || !values[i].isValid()))
            assigned |= variantBit(autoInc);
        else
            params << fieldvalue::toStored(f, values[i]);
        autoInc += f.type == FieldType::AutoInc;
    }
    const QString returning = db.dialect().insertReturningRid();
    const QString &sql = db.madeSql(t, "rowwriter insert", assigned, [&] {
        QStringList cols, marks;
        for (int i = 0, autoInc = 0; i < t.fields.size(); ++i) {
            const FieldDef &f = t.fields[i];
            cols << f.quoted;
            const bool byStore = f.type == FieldType::AutoInc && (assigned & variantBit(autoInc++));
            // A number from the store is one more than the column's current maximum, or 1 in an
            // empty table.
            marks << (byStore ? QStringLiteral("(SELECT COALESCE(MAX(%1), 0) + 1 FROM %2)").arg(f.quoted, t.quotedName)
                                             : QStringLiteral("?"));
        }
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)%4")
            .arg(t.quotedName, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")), returning);
    });
    SqlResult q = db.exec(sql, params);
    // With a RETURNING clause the row id arrives as a result row; otherwise the driver's last
    // insert id is used.
    if (!returning.isEmpty() && q.next())
        return q.value(0).toLongLong();
    return q.lastInsertId().toLongLong();
}

void update(Database &db, const TableDef &t, qint64 rowId, const FieldValues &original, const FieldValues &current)
{
    QStringList sets;
    QVariantList params;
    for (int i = 0; i < t.fields.size(); ++i) {
        const FieldDef &f = t.fields[i];
        // Unchanged fields stay out of the SET list, so their stored values are left as they are
        // in the database.
        if (!differs(f, original[i], current[i]))
            continue;
        const QString col = f.quoted;
        if (f.delta) {
            // The difference is added to the stored value, with null counting as zero, rather than
            // replacing it with the value read.
            sets << QStringLiteral("%1 = COALESCE(%1, 0) + ?").arg(col);
            params << deltaOf(f, original[i], current[i]);
        } else {
            sets << col + QStringLiteral(" = ?");
            params << fieldvalue::toStored(f, current[i]);
        }
    }
    if (sets.isEmpty())
        sets << rid() + QStringLiteral(" = ") + rid(); // still proves the row exists
    params << rowId;
    SqlResult q = db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                              .arg(t.quotedName, sets.join(QStringLiteral(", ")), rid()),
                          params);
    requireOneRow(q, t);
}

void remove(Database &db, const TableDef &t, qint64 rowId)
{
    SqlResult q = db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t.quotedName, rid()),
                          {rowId});
    requireOneRow(q, t);
}

std::optional<FieldValues> read(Database &db, const TableDef &t, qint64 rowId)
{
    // A single variant, since the column list depends only on the table.
    const QString &sql = db.madeSql(t, "rowwriter read", 0, [&] {
        QStringList cols;
        for (const FieldDef &f : t.fields)
            cols << f.quoted;
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(cols.join(QStringLiteral(", ")), t.quotedName, rid());
    });
    SqlResult q = db.exec(sql, {rowId});
    if (!q.next())
        return std::nullopt;
    FieldValues out(t.fields.size());
    for (int i = 0; i < t.fields.size(); ++i)
        out[i] = fieldvalue::fromStored(t.fields[i], q.value(i));
    return out;
}

} // namespace rowwriter
