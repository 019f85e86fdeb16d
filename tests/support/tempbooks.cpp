#include "support/tempbooks.h"

#include "store/installer.h"
#include "support/pgcluster.h"

#include <QSqlQuery>
#include <stdexcept>

QString TempBooks::shippedDefinitionFile()
{
    return QStringLiteral(TAMRIK_SOURCE_DATA_DIR "/Createdb.txt");
}

TempBooks::TempBooks(const QString &definitions)
{
    m_catalogue = definitions.isEmpty() ? Catalogue::load(shippedDefinitionFile()) : Catalogue::parse(definitions);
    if (!m_catalogue)
        throw std::runtime_error("no table definitions");
    if (PgCluster::wanted())
        m_url = PgCluster::shared().freshSchemaUrl();
    m_db = openAnother();
    installTables(*m_db, m_catalogue.get());
}

std::unique_ptr<Database> TempBooks::openAnother() const
{
    return m_url.isEmpty() ? Database::openFolder(m_dir.path(), m_catalogue) : Database::openUrl(m_url, m_catalogue);
}

int TempBooks::count(const QString &table)
{
    SqlResult q = m_db->exec(QStringLiteral("SELECT COUNT(*) FROM ") + Database::quote(m_db->table(table).sqlName));
    return q.next() ? q.value(0).toInt() : -1;
}

QVariant TempBooks::stored(const QString &table, const QString &field, const QString &whereField,
                           const QVariant &equals)
{
    SqlResult q = m_db->exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                 .arg(Database::quote(field), Database::quote(m_db->table(table).sqlName),
                                      Database::quote(whereField)),
                             {equals});
    return q.next() ? q.value(0) : QVariant();
}
