// Codes of master-file records (accounts, customers, vendors, employees): the code "&Add"
// proposes, the code after the highest one in code order, and the first code from a typed one that
// no record of the table holds, both by the code-increment rule.
#pragma once

#include <QString>

class Database;

struct CodeSeries {
    const char *table; // catalogue file name, e.g. "client.DB"
    const char *field; // the code field, e.g. "ClientCode"
    const char *first; // the code of an empty table, e.g. "A0001"
    int maxLength;     // passed to the code increment
};

// The first code of an empty table, else the highest code advanced once.
[[nodiscard]] QString proposeCode(Database &db, const CodeSeries &series);

// The candidate when no record holds it, else the first free code after it. A full-length code
// without digits has no successor: it comes back as it is, and storing it fails on the key.
[[nodiscard]] QString firstFreeCode(Database &db, const CodeSeries &series, const QString &candidate);

// True when a record of the table holds the code.
[[nodiscard]] bool codeIsTaken(Database &db, const CodeSeries &series, const QString &code);
