// The table catalogue: every table of the data folder with its fields, key and indexes,
// read from the definition file that ships beside the program ("Createdb.txt").
// Code reads field metadata from here; nothing about a table's layout is typed twice.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <stdexcept>

enum class FieldType { String, Money, Float, Integer, SmallInt, AutoInc, Date, Time, DateTime, Logical, Memo, Blob };

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;            // characters, for String
    QString label;           // display label; the name when the catalogue gives none
    bool required = false;
    QString defaultValue;    // validity checks as written in the definition
    QString minValue;
    QString maxValue;
    bool delta = false;      // balance-like: rules only add to it, cached changes apply as deltas
    QString quoted;          // the name as an SQL identifier
};

struct IndexDef {
    QString name;
    QStringList fields;
    bool unique = false;
};

struct TableDef {
    QString fileName;        // as the program names it: "Arunpay.DB"
    QString sqlName;         // the SQL table: the file name without its extension, "Arunpay"
    QString quotedName;      // sqlName as an SQL identifier
    bool inProgramFolder = false;
    QVector<FieldDef> fields;
    QStringList key;         // primary key fields, empty when the table has none
    QVector<IndexDef> indexes;

    // Field position by name, case-insensitive; -1 when absent.
    [[nodiscard]] int fieldIndex(QStringView name) const;
    [[nodiscard]] const FieldDef &field(QStringView name) const; // throws CatalogueError when absent
    [[nodiscard]] bool hasDeltaFields() const;
    // Whether a written row can differ from what was written (balances merged, numbers assigned).
    [[nodiscard]] bool storeMayChangeRows() const;
};

// A name as a quoted SQL identifier.
[[nodiscard]] QString sqlIdentifier(const QString &name);

class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Catalogue {
public:
    // Parses definition text; throws CatalogueError naming the line on a malformed definition.
    static std::shared_ptr<const Catalogue> parse(const QString &text);
    // Reads the file; nullptr when it does not exist.
    static std::shared_ptr<const Catalogue> load(const QString &path);

    // The one place table names are resolved: "ARUNPAY.DB", "Arunpay.DB" and "ArUnpay" are one table.
    // Tables of the data folder; those of the program folder (the function list, the default
    // chart) have their own names, as the default chart shares its name with the chart.
    [[nodiscard]] const TableDef *find(QStringView name) const;
    [[nodiscard]] const TableDef *findInProgramFolder(QStringView name) const;
    [[nodiscard]] const TableDef &table(QStringView name) const; // throws CatalogueError when unknown
    [[nodiscard]] const QVector<TableDef> &tables() const { return m_tables; }

    static QString normalisedName(QStringView name);

private:
    QVector<TableDef> m_tables;
    QHash<QString, int> m_byName;
    QHash<QString, int> m_programByName;
};
