#include "ledger/defaultchart.h"

#include "ledger/controlaccounts.h"
#include "store/database.h"
#include "store/dataset.h"
#include "books/masterdata.h"
#include "store/programtable.h"
#include "store/prompter.h"

namespace defaultchart {

namespace {

// The template's field holding the second-language name for the interface's language.
const char16_t *secondNameField(const QString &languageEntry)
{
    if (languageEntry == QLatin1String("BIG5"))
        return u"AccountCName";
    if (languageEntry == QLatin1String("GB"))
        return u"AccountGName";
    return u"AccountName";
}

} // namespace

bool chartIsEmpty(Database &db)
{
    return !db.exec(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(Database::quote(db.table(u"acchart.db").sqlName))).next();
}

int seed(MasterData &md)
{
    Database &db = md.database();
    const QVector<FieldValues> rows = readProgramTable(db.catalogue(), u"ACCHART.DB");
    const TableDef &source = *db.catalogue().findInProgramFolder(u"ACCHART.DB");
    const auto at = [&source](const FieldValues &row, QStringView field) { return row[source.fieldIndex(field)]; };
    const char16_t *secondName = secondNameField(md.prompter().text(QStringLiteral("Language")));

    Dataset &chart = md.taACChart();
    Transaction tx(db);
    try {
        for (const FieldValues &row : rows) {
            chart.append();
            for (const char16_t *field : {u"AccountCode", u"AccountName", u"Type", u"Bank"})
                chart.setValue(field, at(row, field));
            chart.setValue(u"AccountCName", at(row, secondName));
            // The opening moves the running balance by the chart's own rule; a new account has
            // nothing else in it, so the template's running balance is not copied over it.
            chart.setValue(u"Opening", at(row, u"Opening"));
            chart.post();
        }
    } catch (...) {
        chart.cancel();
        throw;
    }
    if (!controlaccounts::write(md, controlaccounts::defaults()))
        return 0;
    tx.commit();
    return int(rows.size());
}

} // namespace defaultchart
