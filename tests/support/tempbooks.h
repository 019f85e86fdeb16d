// A temporary data folder with its database, for store tests; a second connection to the same
// folder stands for another workstation. When the tests run on PostgreSQL, the books are a
// schema of the test cluster instead, and the folder stays empty.
#pragma once

#include "store/catalogue.h"
#include "store/database.h"

#include <QTemporaryDir>
#include <memory>

class TempBooks {
public:
    // Installs the given definitions (or the shipped ones when empty) in a new folder.
    explicit TempBooks(const QString &definitions = {});

    [[nodiscard]] Database &db() { return *m_db; }
    [[nodiscard]] QString folder() const { return m_dir.path(); }
    [[nodiscard]] std::unique_ptr<Database> openAnother() const;
    [[nodiscard]] std::shared_ptr<const Catalogue> catalogue() const { return m_catalogue; }

    // Number of rows of a table, and one field of the first row matching a condition, read
    // straight from SQL: what another workstation would see.
    int count(const QString &table);
    QVariant stored(const QString &table, const QString &field, const QString &whereField, const QVariant &equals);

    static QString shippedDefinitionFile();

private:
    QTemporaryDir m_dir;
    QString m_url; // the books on PostgreSQL, else empty
    std::shared_ptr<const Catalogue> m_catalogue;
    std::unique_ptr<Database> m_db;
};
