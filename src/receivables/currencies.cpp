#include "receivables/currencies.h"

#include "books/currentvoucher.h"
#include "books/masterdata.h"
#include "store/database.h"
#include "store/dataset.h"
#include "store/prompter.h"

namespace currencies {

using referencefiles::FieldValue;

namespace {

// After a rolled-back write the datasets read again what is stored.
void reread(MasterData &md)
{
    md.taCompany().first();
    md.taCurrency().first();
}

// Makes the currency the company's local one, inside the caller's transaction: the company
// record takes its code and name, and every rate is divided by its rate R, its own becoming
// exactly 1. Rates that would not change are left alone.
Outcome makeLocal(MasterData &md, const QString &code)
{
    Dataset &currency = md.taCurrency();
    currency.findKey({code});
    const double r = currency.number(u"CurRate");
    if (!(r > 0)) {
        md.prompter().show(Message::byKey(u"InvalidCurRate", Message::Kind::Warning));
        return Outcome::Refused;
    }
    Dataset &company = md.taCompany();
    if (!referencefiles::startRecord(company, !company.first()))
        return Outcome::Refused;
    Outcome outcome = referencefiles::storeRecord(
        company, {{QStringLiteral("CurCode"), code}, {QStringLiteral("CurName"), currency.value(u"EName")}});
    if (r == 1 || outcome != Outcome::Done)
        return outcome;
    forEachLine(currency, [&](Dataset &c) {
        if (outcome != Outcome::Done)
            return;
        const double rate = c.string(u"CurCode") == code ? 1.0 : c.number(u"CurRate") / r;
        if (rate == c.number(u"CurRate"))
            return;
        outcome = referencefiles::startRecord(c, false) ? referencefiles::storeRecord(c, {{QStringLiteral("CurRate"), rate}})
                                                        : Outcome::Refused;
    });
    return outcome;
}

// Runs the change in one transaction: committed when it is done, else rolled back and read again.
template <typename Change>
Outcome inOneTransaction(MasterData &md, Change change)
{
    Outcome outcome = Outcome::Refused;
    try {
        Transaction tx(md.database());
        outcome = change();
        if (outcome == Outcome::Done)
            tx.commit();
    } catch (...) {
        reread(md);
        throw;
    }
    if (outcome != Outcome::Done)
        reread(md);
    return outcome;
}

} // namespace

QString defaultLocalName(const Prompter &prompter)
{
    const QString language = prompter.text(QStringLiteral("Language"));
    if (language == u"BIG5")
        return prompter.text(QStringLiteral("HKD"));
    if (language == u"GB")
        return prompter.text(QStringLiteral("RMB"));
    return QStringLiteral("Hong Kong Dollars");
}

QString localCurrency(Database &db)
{
    Dataset company(db, u"company.db");
    company.open();
    return company.first() ? company.string(u"CurCode").trimmed() : QString();
}

Outcome ensureLocalCurrency(MasterData &md)
{
    if (!localCurrency(md.database()).isEmpty())
        return Outcome::Done;
    const QString code = QString::fromLatin1(DefaultLocalCode);
    return inOneTransaction(md, [&] {
        if (!md.taCurrency().findKey({code})) {
            const Outcome added = referencefiles::addRecord(
                md, referencefiles::GridFile::Currencies, code,
                {{QStringLiteral("EName"), defaultLocalName(md.prompter())}, {QStringLiteral("CurRate"), 1.0}});
            if (added != Outcome::Done)
                return added;
        }
        return makeLocal(md, code);
    });
}

Outcome chooseLocalCurrency(MasterData &md, const QString &code)
{
    Dataset &company = md.taCompany();
    if (company.isBeingEntered())
        company.cancel();
    if (code == localCurrency(md.database()))
        return Outcome::Done;
    if (!md.taCurrency().findKey({code})) {
        md.prompter().show(Message::byKey(u"NoRecord"));
        return Outcome::Refused;
    }
    if (!md.prompter().confirm(Message::byKey(u"ChangeCur")))
        return Outcome::Declined;
    return inOneTransaction(md, [&] { return makeLocal(md, code); });
}

bool mayLeave(MasterData &md)
{
    if (!localCurrency(md.database()).isEmpty())
        return true;
    md.prompter().show(Message::byKey(u"InputCur"));
    return false;
}

} // namespace currencies
