// Tables that ship in the program folder (the function list "Function.db", the default chart
// "ACCHART.DB") are UTF-8 text files under those very names: a header line naming catalogue
// fields, then one row per line, cells separated by tabs; "\t", "\n" and "\\" stand for a tab,
// a line break and a backslash inside a cell, and an empty cell is an empty field.
#pragma once

#include "store/catalogue.h"
#include "store/rowwriter.h"

#include <QString>
#include <QVector>
#include <stdexcept>

class ProgramTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file of the program folder: beside the running program (the build puts the shipped files
// beside every executable it makes, tests included).
[[nodiscard]] QString programFilePath(const QString &fileName);

// The rows of a program-folder table, in file order, each in the catalogue's field order;
// fields the header does not name are empty. Throws ProgramTableError for an unknown table,
// a missing file, an unknown field, a row of the wrong width or a value the field cannot hold.
[[nodiscard]] QVector<FieldValues> readProgramTable(const Catalogue &catalogue, QStringView tableName);

// The same from text already read; the error names the line.
[[nodiscard]] QVector<FieldValues> parseProgramTable(const TableDef &table, const QString &text);
