// Verifying and rebuilding the tables of the books. Verifying a table compares its fields and
// indexes with the table definitions (the header and index phases) and lets SQLite check every
// page, row and index entry of it (the data phase). Rebuilding a table copies every row that can
// still be read into a fresh table made to the definitions, and says which rows could not be read
// (those the table's indexes still name). When the file itself stays damaged after that, the
// whole file is written afresh. A rebuild keeps a safety copy of the books first. Both work on the
// books file of a data folder only: on books on a server they throw DbError saying so.
#pragma once

#include "store/prompter.h"

#include <QString>
#include <QStringList>

class Database;

namespace tablecheck {

enum class Phase { Header, Index, Data, Rebuild };

// What the verify and rebuild window and the command line hear as the work goes on.
class Observer {
public:
    virtual ~Observer() = default;
    // One line of the log, by key (translated by the front end) or as plain text.
    virtual void log(const Message &line) = 0;
    // Before each table: its figures, its running number (from 1) and the number of tables.
    virtual void table(const QString &name, qint64 records, int fields, int recordSize, int number, int count) = 0;
    // A phase of the current table: done out of count.
    virtual void phase(Phase phase, int done, int count) = 0;
};

// The tables of the definitions that the books hold, in the definitions' order (file names).
[[nodiscard]] QStringList tablesOfBooks(Database &db);

struct VerifyResult {
    int tables = 0;
    QStringList damaged; // the tables with problems, or that could not be checked
};

// Verifies every table: "StartVerify", then per table "Verifying" with its name, its problems,
// and "VerifyingStatus" with the number of problems found; "VerifyCompleted", then the summary
// line, at the end.
VerifyResult verifyAll(Database &db, Observer &observer);

struct RebuildResult {
    int tables = 0;        // tables checked
    QStringList damaged;   // tables with problems, or that could not be checked
    QStringList rebuilt;   // tables rebuilt
    qint64 rowsLost = 0;   // rows the indexes name that could not be read
    bool wholeFile = false; // the whole file was written afresh
    QString safetyCopy;

    // The tables with problems that could not be rebuilt: they are as they were.
    [[nodiscard]] QStringList notRebuilt() const;
};

// Verifies every table and rebuilds those with problems, then the whole file when it is still
// unsound; the summary line ends the log. A table that cannot be rebuilt is logged and stays as it
// was. Refuses (an empty result, "No qualified tables in the batch to process.") when the books
// hold no tables. Throws DbError when not even a copy of the books can be kept first.
RebuildResult rebuildAll(Database &db, Observer &observer);

// The sentence a verify or a rebuild ends its log with, in the words of the books' keeper: how many
// tables had problems, and for a rebuild what became of them and how many rows were lost.
[[nodiscard]] Message summaryLine(const VerifyResult &result);
[[nodiscard]] Message summaryLine(const RebuildResult &result);

} // namespace tablecheck
