// The customers, vendors and employees a report dialog or the cheque window offers in its
// drop-down lists, and the name one of them is known by.
#pragma once

#include <QString>
#include <QVector>
#include <optional>

class Database;
struct CodeRange;

// Who a cheque is made out to, and whose file a listing reads.
enum class PayeeKind { Customer, Vendor, Staff };

struct PartyChoice {
    QString code;
    QString name; // the English name
};

// Every party of the kind in code order.
[[nodiscard]] QVector<PartyChoice> partyChoices(Database &db, PayeeKind kind);
// "from - to" as a report's "Print Range:" prints a code range, with the first and the last code
// of the file standing in for open ends, as the dialog's lists show them.
[[nodiscard]] QString partyRangeText(Database &db, PayeeKind kind, const CodeRange &range);
// The English name of the party with the code; nullopt when there is none.
[[nodiscard]] std::optional<QString> partyName(Database &db, PayeeKind kind, const QString &code);
