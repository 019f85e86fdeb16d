// Customers and vendors are twins: the same record layout, the same window and the same rules,
// on their own tables. One description per twin names those tables, the code field, the function
// that guards it and the fields a new record copies from another, so every procedure is written
// once for both.
#pragma once

#include "base/money.h"
#include "books/masterfilecodes.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

class Dataset;
class Database;
class MasterData;

enum class PartyKind { Customer, Vendor };

struct PartyFile {
    PartyKind kind;
    const char *table;         // "client.DB" / "vendor.DB"
    const char *codeField;     // "ClientCode" / "VendorCode"
    const char *openingTable;  // "aropen.DB" / "ApOpen.db"
    const char *openItemTable; // "Arunpay.DB" / "ApUnpay.db"
    int functionId;            // 21000 / 22000
    CodeSeries codes;          // "A0001" for an empty table, at most 15 characters
    // What a new record takes over from the one it is copied from (vendors have no salesman and
    // no ship-to address); never the code, the dates or the balances.
    QStringList copiedFields;
};

[[nodiscard]] const PartyFile &partyFile(PartyKind kind);

// The data module's datasets of a twin: the party record, its opening invoices and the open
// items.
[[nodiscard]] Dataset &partyDataset(MasterData &md, PartyKind kind);
[[nodiscard]] Dataset &openingDataset(MasterData &md, PartyKind kind);
[[nodiscard]] Dataset &openItemDataset(MasterData &md, PartyKind kind);

// An open item of a party that is not settled: its foreign balance (ForeignItemTotal - ForPaid)
// lies outside 0.005 of zero either way, so credits show too.
struct OutstandingItem {
    QString invoiceNo;
    QDate invoiceDate;
    QString currency;
    Money balance; // in the invoice's own currency
};

// The party's outstanding open items in invoice date order, as stored.
[[nodiscard]] QVector<OutstandingItem> outstandingItems(Database &db, PartyKind kind, const QString &code);
