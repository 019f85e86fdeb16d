// The table installer: brings the tables of a data folder to the definitions of the catalogue.
// Missing tables are created empty; every existing one is rebuilt to its definition keeping its
// records field by field (fields no longer defined vanish, new fields start empty), one table
// at a time and each table atomically. Tables the definitions do not describe are left alone.
#pragma once

#include <QString>
#include <functional>

class Catalogue;
class Database;
struct TableDef;

// Called before each table is created or rebuilt: position (0-based), count, file name.
using InstallProgress = std::function<void(int, int, const QString &)>;

// Returns false and changes nothing when there are no definitions (a missing definition file).
// Throws DbError when a table cannot be created or rebuilt; tables done before it stay done.
bool installTables(Database &db, const Catalogue *definitions, const InstallProgress &progress = {});

// The statements that create one table with its key and indexes, under the given SQL name.
void createTable(Database &db, const TableDef &t, const QString &sqlName);
