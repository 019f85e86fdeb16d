/*
 * Adds, changes and deletes rows of the reference code tables and stores the company record, all
 * through the data module's datasets. addRecord, editRecord and setCompany make their own checks
 * first, then open the record with startRecord and write it with storeRecord, so a refusal or
 * failure at either step leaves the dataset as it was. deleteRecord finds the row and removes it
 * in one step. The table each grid file uses comes from gridFiles() and dataset(), which must list
 * the files in the enum's order.
 */
#include "receivables/referencefiles.h"

#include "books/masterdata.h"
#include "books/masterfilecodes.h"
#include "books/masterfilerules.h"
#include "store/dataset.h"
#include "store/prompter.h"

#include <stdexcept>

namespace referencefiles {

namespace {

Outcome refuse(MasterData &md, const Message &m)
{
    // The message is shown before Refused is returned, so every caller's refusal has already told
    // the user why.
    md.prompter().show(m);
    return Outcome::Refused;
}

bool findCode(MasterData &md, GridFile file, const QString &code)
{
    // findKey also makes the found row the dataset's current one, which editRecord and
    // deleteRecord then act on.
    return dataset(md, file).findKey({code});
}

} // namespace

Outcome storeRecord(Dataset &record, const QList<FieldValue> &values)
{
    try {
        // Values are set in list order; addRecord puts the code first.
        for (const FieldValue &v : values)
            record.setValue(v.field, v.value);
        record.post();
    } catch (const AbortOperation &) {
        // Cancel on every exception, so no half-set insert or edit stays open; only AbortOperation
        // becomes Refused, and any other exception is passed on after the cancel.
        record.cancel();
        return Outcome::Refused;
    } catch (...) {
        record.cancel();
        throw;
    }
    return Outcome::Done;
}

bool startRecord(Dataset &record, bool insert)
{
    try {
        if (insert)
            record.append();
        else
            record.edit();
    } catch (const AbortOperation &) {
        // Only AbortOperation is caught; any other exception from append or edit reaches the
        // caller.
        return false;
    }
    return true;
}

const QList<GridFileDef> &gridFiles()
{
    using namespace masterfunctions;
    // gridFile() indexes this list by the enum's value, so its order must stay Classes, Terms,
    // Methods, Currencies (0 to 3); a new grid file goes in at its enumerator's position.
    static const QList<GridFileDef> files{
        {GridFile::Classes, CustomerClasses, "Class.DB", "ClassCode", {QStringLiteral("EName")}},
        {GridFile::Terms, PaymentTerms, "terms.db", "TermsCode",
         {QStringLiteral("PaymentTerms"), QStringLiteral("PaymentDays")}},
        {GridFile::Methods, PaymentMethods, "pmethods.db", "PaymentMethodCode",
         {QStringLiteral("PaymentMethod"), QStringLiteral("AccountCode")}},
        {GridFile::Currencies, Currencies, "currency.db", "CurCode", {QStringLiteral("EName"), QStringLiteral("CurRate")}},
    };
    return files;
}

const GridFileDef &gridFile(GridFile file)
{
    return gridFiles().at(int(file));
}

Dataset &dataset(MasterData &md, GridFile file)
{
    switch (file) {
    case GridFile::Classes: return md.taCClass();
    case GridFile::Terms: return md.taTerms();
    case GridFile::Methods: return md.taPayment();
    case GridFile::Currencies: return md.taCurrency();
    }
    // Reached only for a value outside the enumerators, since every case returns.
    return md.taCClass();
}

Outcome addRecord(MasterData &md, GridFile file, const QString &code, const QList<FieldValue> &values)
{
    const GridFileDef &def = gridFile(file);
    if (code.trimmed().isEmpty())
        return refuse(md, Message::byKey(u"InputCode"));
    // The table itself is searched, so a code stored from another workstation is caught here
    // before the insert begins.
    if (codeIsTaken(md.database(), CodeSeries{def.table, def.codeField, "", 0}, code))
        return refuse(md, Message::byKey(u"UsedBy").with(code));
    Dataset &record = dataset(md, file);
    if (!startRecord(record, true))
        return Outcome::Refused;
    // The code comes first, then the caller's values, e.g. for Terms: TermsCode, then PaymentTerms
    // and PaymentDays as given.
    QList<FieldValue> all{{QString::fromLatin1(def.codeField), code}};
    all += values;
    return storeRecord(record, all);
}

Outcome editRecord(MasterData &md, GridFile file, const QString &code, const QList<FieldValue> &values)
{
    if (!findCode(md, file, code))
        return refuse(md, Message::byKey(u"NoRecord"));
    const QString codeField = QString::fromLatin1(gridFile(file).codeField);
    // Field names are compared in any letter case, so "termscode" is rejected as well; the check
    // throws before the record is put into edit.
    for (const FieldValue &v : values)
        if (v.field.compare(codeField, Qt::CaseInsensitive) == 0)
            throw std::invalid_argument("the code of a row is not changed");
    Dataset &record = dataset(md, file);
    if (!startRecord(record, false))
        return Outcome::Refused;
    return storeRecord(record, values);
}

Outcome deleteRecord(MasterData &md, GridFile file, const QString &code)
{
    if (!findCode(md, file, code))
        return refuse(md, Message::byKey(u"NoRecord"));
    try {
        // A refusal from the delete comes back as Refused with no message of its own here; other
        // exceptions reach the caller.
        dataset(md, file).remove();
    } catch (const AbortOperation &) {
        return Outcome::Refused;
    }
    return Outcome::Done;
}

const QStringList &companyFields()
{
    static const QStringList fields{QStringLiteral("EName"), QStringLiteral("EAdd1"),  QStringLiteral("EAdd2"),
                                    QStringLiteral("EAdd3"), QStringLiteral("TeleNo"), QStringLiteral("FaxNo"),
                                    QStringLiteral("Http"),  QStringLiteral("EMail")};
    return fields;
}

QString companyField(const QString &name)
{
    // Returns the table's spelling, so "email" gives "EMail"; the loop is linear over the eight
    // names.
    for (const QString &f : companyFields())
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return {};
}

Outcome setCompany(MasterData &md, const QList<FieldValue> &values)
{
    // Every field is checked before the record is touched, so one bad name throws with nothing
    // started.
    for (const FieldValue &v : values)
        if (companyField(v.field).isEmpty())
            throw std::invalid_argument(
                QStringLiteral("%1 is not a field of the company window").arg(v.field).toStdString());
    Dataset &company = md.taCompany();
    // first() failing means an empty table, which is inserted into; otherwise the first record is
    // now current and is edited.
    if (!startRecord(company, !company.first()))
        return Outcome::Refused;
    return storeRecord(company, values);
}

} // namespace referencefiles
