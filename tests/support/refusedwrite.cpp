#include "support/refusedwrite.h"

#include "store/database.h"

RefusedWrite::RefusedWrite(Database &db, const QString &table, const QString &operation, const QString &message)
    : m_db(db), m_table(db.table(table).sqlName)
{
    const QString quoted = Database::quote(m_table);
    QString literal = message;
    literal.replace(u'\'', QLatin1String("''"));
    if (db.onServer()) {
        db.exec(QStringLiteral("CREATE FUNCTION refuse_write() RETURNS trigger LANGUAGE plpgsql AS "
                               "$$ BEGIN RAISE EXCEPTION '%1'; END $$").arg(literal));
        db.exec(QStringLiteral("CREATE TRIGGER refuse_write BEFORE %1 ON %2 FOR EACH ROW EXECUTE FUNCTION refuse_write()")
                    .arg(operation, quoted));
    } else {
        db.exec(QStringLiteral("CREATE TRIGGER refuse_write BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, '%3'); END")
                    .arg(operation, quoted, literal));
    }
}

void RefusedWrite::lift()
{
    if (!m_active)
        return;
    m_active = false;
    if (m_db.onServer()) {
        m_db.exec(QStringLiteral("DROP TRIGGER refuse_write ON ") + Database::quote(m_table));
        m_db.exec(QStringLiteral("DROP FUNCTION refuse_write()"));
    } else {
        m_db.exec(QStringLiteral("DROP TRIGGER refuse_write"));
    }
}
