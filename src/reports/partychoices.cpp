// Parties by code from client.DB, vendor.DB and Staff.db.
#include "reports/partychoices.h"

#include "reports/reportcriteria.h"
#include "store/database.h"

namespace {

// The table, its code field and its English name field.
std::pair<QString, QString> tableAndCode(PayeeKind kind, QString &nameField)
{
    nameField = kind == PayeeKind::Staff ? QStringLiteral("Name") : QStringLiteral("EName");
    switch (kind) {
    case PayeeKind::Customer: return {QStringLiteral("client"), QStringLiteral("ClientCode")};
    case PayeeKind::Vendor: return {QStringLiteral("vendor"), QStringLiteral("VendorCode")};
    case PayeeKind::Staff: break;
    }
    return {QStringLiteral("Staff"), QStringLiteral("StaffCode")};
}

} // namespace

QVector<PartyChoice> partyChoices(Database &db, PayeeKind kind)
{
    QString name;
    const auto [table, code] = tableAndCode(kind, name);
    QVector<PartyChoice> out;
    SqlResult r = db.exec(QStringLiteral(R"(SELECT "%1", "%2" FROM "%3" ORDER BY "%1")").arg(code, name, table));
    while (r.next())
        out.append({r.value(0).toString(), r.value(1).toString()});
    return out;
}

std::optional<QString> partyName(Database &db, PayeeKind kind, const QString &code)
{
    QString name;
    const auto [table, codeField] = tableAndCode(kind, name);
    SqlResult r = db.exec(QStringLiteral(R"(SELECT "%1" FROM "%2" WHERE "%3" = ?)").arg(name, table, codeField), {code});
    if (!r.next())
        return std::nullopt;
    return r.value(0).toString();
}

QString partyRangeText(Database &db, PayeeKind kind, const CodeRange &range)
{
    QString name;
    const auto [table, code] = tableAndCode(kind, name);
    SqlResult r = db.exec(QStringLiteral(R"(SELECT MIN("%1"), MAX("%1") FROM "%2")").arg(code, table));
    const bool any = r.next();
    const QString first = range.from.isEmpty() && any ? r.value(0).toString() : range.from;
    const QString last = range.to.isEmpty() && any ? r.value(1).toString() : range.to;
    return CodeRange{first, last}.text();
}
