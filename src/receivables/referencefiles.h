// The small code tables customers, vendors and vouchers point to (customer classes, payment
// terms, payment methods, currencies) and the company record, as their windows and the command
// line work them. Every write goes through the data module's datasets, so the table rules hold
// whoever writes: the rights of the table's function before a record is added, changed or
// deleted, the record stamps, a rate above zero for a currency. A payment method's account must
// be an account of the chart ("NoAccountCode").
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Dataset;
class Database;
class MasterData;

namespace referencefiles {

// What a command came to: done, refused by a check or a right (the user has been told why), or
// stopped by a No to its question.
enum class Outcome { Done, Refused, Declined };

// The grid files: one editable grid on the table, rows added, changed and deleted in place.
enum class GridFile { Classes, Terms, Methods, Currencies };

struct GridFileDef {
    GridFile file;
    int functionId;    // the rights of the table's rule and of the window's menu command
    const char *table; // catalogue file name
    const char *codeField;
    QStringList fields; // the fields the grid shows after the code, in its order
};
[[nodiscard]] const GridFileDef &gridFile(GridFile file);
[[nodiscard]] const QList<GridFileDef> &gridFiles();

// The data module's dataset of a grid file (taCClass, taTerms, taPayment, taCurrency).
[[nodiscard]] Dataset &dataset(MasterData &md, GridFile file);

// A field value to set: the field as the table spells it, the value as the field stores it.
struct FieldValue {
    QString field;
    QVariant value;
};

// Starts an insert (else an edit) of the record; false when the table's right refused it (the
// user has been told why).
bool startRecord(Dataset &record, bool insert);
// Sets the values in the record being inserted or edited and posts it. A rule's refusal (after
// its message) or a failure drops the change, so nothing half-done stays in the record.
Outcome storeRecord(Dataset &record, const QList<FieldValue> &values);

// A new row: an empty code is refused with "InputCode", a code the table holds with "UsedBy"
// naming it; then the New right, the values (a currency starts at rate 1), and the post with the
// table's checks ("InvalidCurRate", "NoAccountCode"). Nothing is stored when refused.
Outcome addRecord(MasterData &md, GridFile file, const QString &code, const QList<FieldValue> &values);
// Changes the row of the code: "NoRecord" when there is none, then the Edit right and the checks
// of addRecord. The code itself is not changed.
Outcome editRecord(MasterData &md, GridFile file, const QString &code, const QList<FieldValue> &values);
// Deletes the row of the code: "NoRecord" when there is none, then the Delete right. Customers,
// vendors and documents that still name the code are not looked at. The grid's own question
// ("Delete record?", none in the class file) belongs to the window.
Outcome deleteRecord(MasterData &md, GridFile file, const QString &code);

// --- the company record (company.db), behind the Edit right of 29000 ---

// The fields the company window edits, as the table spells them: EName, EAdd1, EAdd2, EAdd3,
// TeleNo, FaxNo, Http, EMail. The local currency (CurCode, CurName) is set only by choosing it
// (currencies::chooseLocalCurrency), which rebases the rates.
[[nodiscard]] const QStringList &companyFields();
// One of companyFields() named in any letter case; empty when it is not one of them.
[[nodiscard]] QString companyField(const QString &name);

// Stores the values in the company record: inserted when the table is empty (a new record
// carries the data version), else the first record edited. Throws std::invalid_argument for a
// field not among companyFields(). Nothing is stored when refused.
Outcome setCompany(MasterData &md, const QList<FieldValue> &values);

} // namespace referencefiles
