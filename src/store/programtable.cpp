/*
 * Reads the tab-separated text files that hold program-folder tables. readProgramTable finds the
 * table in the catalogue, reads its file beside the executable and hands the text to
 * parseProgramTable, putting the file path in front of any error. parseProgramTable maps the
 * header's field names to catalogue positions, then turns each non-empty line into a row in
 * catalogue field order, splitting cells with splitCells and converting each non-empty cell with
 * fieldvalue::coerce. Every error is raised as ProgramTableError through fail.
 */
#include "store/programtable.h"

#include "store/fieldvalue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

[[noreturn]] void fail(const QString &why)
{
    throw ProgramTableError(why.toStdString());
}

// Splits a line at tabs and resolves the escapes inside each cell.
QStringList splitCells(const QString &line, int lineNo)
{
    QStringList cells;
    QString cell;
    // A real tab ends the cell, while a backslash followed by t adds a tab to it; only t, n and
    // backslash may follow a backslash.
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'\t') {
            cells << cell;
            cell.clear();
        } else if (c == u'\\') {
            if (i + 1 == line.size())
                fail(QStringLiteral("line %1: a backslash ends the line").arg(lineNo));
            const QChar e = line[++i];
            if (e == u't')
                cell += u'\t';
            else if (e == u'n')
                cell += u'\n';
            else if (e == u'\\')
                cell += u'\\';
            else
                fail(QStringLiteral("line %1: unknown escape \"\\%2\"").arg(lineNo).arg(e));
        } else {
            cell += c;
        }
    }
    // The last cell is added after the loop, so a line with k tabs always yields k+1 cells.
    cells << cell;
    return cells;
}

} // namespace

QString programFilePath(const QString &fileName)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(fileName);
}

QVector<FieldValues> readProgramTable(const Catalogue &catalogue, QStringView tableName)
{
    const TableDef *t = catalogue.findInProgramFolder(tableName);
    if (!t)
        fail(QStringLiteral("%1 is not a table of the program folder").arg(tableName));
    const QString path = programFilePath(t->fileName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("%1: %2").arg(path, file.errorString()));
    // Parse errors come back with the path in front, so the message names both the file and the
    // line.
    try {
        return parseProgramTable(*t, QString::fromUtf8(file.readAll()));
    } catch (const ProgramTableError &e) {
        fail(QStringLiteral("%1: %2").arg(path, QString::fromStdString(e.what())));
    }
}

QVector<FieldValues> parseProgramTable(const TableDef &table, const QString &text)
{
    // Lines split on line feeds and lose a trailing carriage return, so files with Windows line
    // ends read the same.
    QStringList lines = text.split(u'\n');
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    // Empty text splits into one empty line, so it fails here as well.
    if (lines.isEmpty() || lines.first().isEmpty())
        fail(QStringLiteral("line 1: no header naming the fields"));

    QVector<int> columns; // field position of each column
    for (const QString &name : splitCells(lines.first(), 1)) {
        // A negative index means the table has no field of that name.
        const int i = table.fieldIndex(name);
        if (i < 0)
            fail(QStringLiteral("line 1: %1 has no field \"%2\"").arg(table.fileName, name));
        // A field named twice would fill one field from two columns, so it is refused.
        if (columns.contains(i))
            fail(QStringLiteral("line 1: field \"%1\" named twice").arg(name));
        columns << i;
    }

    QVector<FieldValues> rows;
    for (int n = 1; n < lines.size(); ++n) {
        // Blank lines are skipped but still counted, so line numbers in messages match the file.
        if (lines[n].isEmpty())
            continue; // the final line break, or a blank line between rows
        const QStringList cells = splitCells(lines[n], n + 1);
        if (cells.size() != columns.size())
            fail(QStringLiteral("line %1: %2 cells where the header names %3")
                     .arg(n + 1)
                     .arg(cells.size())
                     .arg(columns.size()));
        // One null slot per catalogue field; fields the header does not name and empty cells stay
        // null.
        FieldValues row(table.fields.size());
        for (int c = 0; c < columns.size(); ++c) {
            const FieldDef &f = table.fields[columns[c]];
            if (cells[c].isEmpty())
                continue;
            try {
                row[columns[c]] = fieldvalue::coerce(f, cells[c]);
            } catch (const std::invalid_argument &e) {
                fail(QStringLiteral("line %1, field %2: %3").arg(n + 1).arg(f.name, QString::fromStdString(e.what())));
            }
        }
        rows << row;
    }
    return rows;
}
