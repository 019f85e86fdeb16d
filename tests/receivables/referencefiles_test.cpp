// The reference files without their windows: the grid files' rows through the data module's
// rules (rights, the rate, a payment method's account), the company record, the default local
// currency and choosing another one with every rate rebased (all of it or nothing), and the
// employee file's commands with its codes.
#include "receivables/currencies.h"
#include "receivables/referencefiles.h"
#include "receivables/staffentry.h"
#include "shell/logon.h"
#include "support/postingbooks.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace referencefiles;

namespace {

const QString Clerk = QStringLiteral("CLERK");

class ReferenceFiles : public ::testing::Test {
protected:
    ReferenceFiles() { b.session.currentUserId = QString::fromLatin1(SupervisorId); }

    Database &db() { return b.db(); }

    // The clerk's row of NRight.db for a function, given one more right.
    void grant(int functionId, const char *right)
    {
        db().exec(QStringLiteral("INSERT INTO NRight (UserID, FID, GL, \"%1\") VALUES (?, ?, 1, 1) "
                                 "ON CONFLICT (UserID, FID) DO UPDATE SET \"%1\" = 1")
                      .arg(QLatin1String(right)),
                  {Clerk, functionId});
    }

    QVariant stored(const QString &table, const QString &field, const QString &keyField, const QString &key)
    {
        return b.books.stored(table, field, keyField, key);
    }
    double rate(const QString &code) { return stored(QStringLiteral("currency.db"), QStringLiteral("CurRate"), QStringLiteral("CurCode"), code).toDouble(); }
    QString company(const QString &field)
    {
        SqlResult q = db().exec(QStringLiteral("SELECT \"%1\" FROM company").arg(field));
        return q.next() ? q.value(0).toString() : QString();
    }

    void addCurrency(const QString &code, double r)
    {
        ASSERT_EQ(addRecord(*b.md, GridFile::Currencies, code, {{QStringLiteral("EName"), code + QStringLiteral(" name")},
                                                               {QStringLiteral("CurRate"), r}}),
                  Outcome::Done);
    }

    PostingBooks b;
};

// A prompter whose language file says which language it speaks.
class LanguagePrompter : public ScriptedPrompter {
public:
    QMap<QString, QString> texts;
    QString text(const QString &key) const override { return texts.value(key, key); }
};

} // namespace

TEST_F(ReferenceFiles, GridRowsAreRefusedByTheirChecksAndRulesAndNothingIsStored)
{
    addCurrency(QStringLiteral("USD"), 7.8);
    ASSERT_EQ(addRecord(*b.md, GridFile::Terms, QStringLiteral("C30"), {{QStringLiteral("PaymentDays"), 30.0}}), Outcome::Done);
    struct Case {
        const char *name;
        const char *user;
        std::function<Outcome()> command;
        const char *key;
    };
    const auto add = [this](GridFile f, const char *code, QList<FieldValue> values = {}) {
        return [=, this] { return addRecord(*b.md, f, QString::fromLatin1(code), values); };
    };
    const Case cases[] = {
        {"empty code", SupervisorId, add(GridFile::Classes, " "), "InputCode"},
        {"code taken", SupervisorId, add(GridFile::Currencies, "USD"), "UsedBy"},
        {"rate zero", SupervisorId, add(GridFile::Currencies, "EUR", {{QStringLiteral("CurRate"), 0.0}}), "InvalidCurRate"},
        {"rate below zero", SupervisorId,
         [this] { return editRecord(*b.md, GridFile::Currencies, QStringLiteral("USD"), {{QStringLiteral("CurRate"), -1.0}}); },
         "InvalidCurRate"},
        {"account not in the chart", SupervisorId,
         add(GridFile::Methods, "CHQ", {{QStringLiteral("AccountCode"), QStringLiteral("9999")}}), "NoAccountCode"},
        {"edit of a missing code", SupervisorId,
         [this] { return editRecord(*b.md, GridFile::Terms, QStringLiteral("C60"), {}); }, "NoRecord"},
        {"delete of a missing code", SupervisorId, [this] { return deleteRecord(*b.md, GridFile::Classes, QStringLiteral("X")); },
         "NoRecord"},
        {"no New right", "CLERK", add(GridFile::Classes, "RETAIL"), "NoRight"},
        {"no Edit right", "CLERK",
         [this] { return editRecord(*b.md, GridFile::Terms, QStringLiteral("C30"), {{QStringLiteral("PaymentDays"), 60.0}}); },
         "NoRight"},
        {"no Delete right", "CLERK", [this] { return deleteRecord(*b.md, GridFile::Currencies, QStringLiteral("USD")); },
         "NoRight"},
    };
    const QString before = b.snapshot() + QString::number(b.books.count(QStringLiteral("currency.db"))) +
                           QString::number(b.books.count(QStringLiteral("terms.db")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        b.session.currentUserId = QString::fromLatin1(c.user);
        b.prompter.shown.clear();
        EXPECT_EQ(c.command(), Outcome::Refused);
        EXPECT_EQ(b.prompter.shown, QStringList{QString::fromLatin1(c.key)});
    }
    EXPECT_EQ(b.books.count(QStringLiteral("currency.db")), 1);
    EXPECT_EQ(b.books.count(QStringLiteral("pmethods.db")), 0);
    EXPECT_EQ(b.books.count(QStringLiteral("Class.DB")), 0);
    EXPECT_DOUBLE_EQ(rate(QStringLiteral("USD")), 7.8);
    EXPECT_EQ(stored(QStringLiteral("terms.db"), QStringLiteral("PaymentDays"), QStringLiteral("TermsCode"), QStringLiteral("C30")).toDouble(), 30.0);
    EXPECT_EQ(b.snapshot() + QString::number(b.books.count(QStringLiteral("currency.db"))) +
                  QString::number(b.books.count(QStringLiteral("terms.db"))),
              before);
    for (Dataset *d : {&b.md->taCurrency(), &b.md->taTerms(), &b.md->taPayment(), &b.md->taCClass()})
        EXPECT_EQ(d->state(), DatasetState::Browse);
}

TEST_F(ReferenceFiles, GridRowsAreAddedChangedAndDeletedWithTheirStamps)
{
    grant(23150, "New");
    grant(23150, "Edit");
    b.session.currentUserId = Clerk;
    ASSERT_EQ(addRecord(*b.md, GridFile::Classes, QStringLiteral("RETAIL"), {{QStringLiteral("EName"), QStringLiteral("Shops")}}),
              Outcome::Done);
    EXPECT_EQ(stored(QStringLiteral("Class.DB"), QStringLiteral("ModifiedBy"), QStringLiteral("ClassCode"), QStringLiteral("RETAIL")), Clerk);

    b.session.currentUserId = QString::fromLatin1(SupervisorId);
    ASSERT_EQ(addRecord(*b.md, GridFile::Methods, QStringLiteral("CASH"),
                        {{QStringLiteral("PaymentMethod"), QStringLiteral("Cash")}, {QStringLiteral("AccountCode"), QStringLiteral("1000")}}),
              Outcome::Done);
    ASSERT_EQ(addRecord(*b.md, GridFile::Methods, QStringLiteral("CARD"), {}), Outcome::Done); // no account yet
    ASSERT_EQ(addRecord(*b.md, GridFile::Currencies, QStringLiteral("EUR"), {}), Outcome::Done);
    EXPECT_EQ(rate(QStringLiteral("EUR")), 1.0); // a new currency starts at 1
    ASSERT_EQ(editRecord(*b.md, GridFile::Classes, QStringLiteral("RETAIL"), {{QStringLiteral("EName"), QStringLiteral("Retail shops")}}),
              Outcome::Done);
    EXPECT_EQ(stored(QStringLiteral("Class.DB"), QStringLiteral("EName"), QStringLiteral("ClassCode"), QStringLiteral("RETAIL")),
              QStringLiteral("Retail shops"));
    EXPECT_EQ(stored(QStringLiteral("Class.DB"), QStringLiteral("ModifiedBy"), QStringLiteral("ClassCode"), QStringLiteral("RETAIL")),
              QString::fromLatin1(SupervisorId));
    ASSERT_EQ(deleteRecord(*b.md, GridFile::Methods, QStringLiteral("CARD")), Outcome::Done);
    EXPECT_EQ(b.books.count(QStringLiteral("pmethods.db")), 1);
    EXPECT_THROW(editRecord(*b.md, GridFile::Classes, QStringLiteral("RETAIL"), {{QStringLiteral("ClassCode"), QStringLiteral("X")}}),
                 std::invalid_argument);
}

TEST_F(ReferenceFiles, CompanyFieldsNeedTheEditRightOnceTheRecordExists)
{
    const QString name = company(QStringLiteral("EName"));
    b.session.currentUserId = Clerk;
    EXPECT_EQ(setCompany(*b.md, {{QStringLiteral("EName"), QStringLiteral("Lucky Trading")}}), Outcome::Refused);
    EXPECT_EQ(b.prompter.shown, QStringList{QStringLiteral("NoRight")});
    EXPECT_EQ(company(QStringLiteral("EName")), name);

    grant(29000, "Edit");
    EXPECT_EQ(setCompany(*b.md, {{QStringLiteral("EName"), QStringLiteral("Lucky Trading")},
                                 {companyField(QStringLiteral("email")), QStringLiteral("info@lucky.hk")}}),
              Outcome::Done);
    EXPECT_EQ(company(QStringLiteral("EName")), QStringLiteral("Lucky Trading"));
    EXPECT_EQ(company(QStringLiteral("EMail")), QStringLiteral("info@lucky.hk"));
    EXPECT_THROW(setCompany(*b.md, {{QStringLiteral("CurCode"), QStringLiteral("USD")}}), std::invalid_argument);
}

TEST(CompanyRecord, AFirstRecordIsInsertedWithTheDataVersion)
{
    TempBooks books;
    Session session;
    ScriptedPrompter prompter;
    MasterData md(books.db(), session, prompter);
    ASSERT_EQ(setCompany(md, {{QStringLiteral("EName"), QStringLiteral("Lucky Trading")}}), Outcome::Done);
    EXPECT_EQ(books.count(QStringLiteral("company.db")), 1);
    EXPECT_EQ(books.stored(QStringLiteral("company.db"), QStringLiteral("Ver"), QStringLiteral("EName"), QStringLiteral("Lucky Trading")),
              QStringLiteral("2.91"));
}

TEST(DefaultLocalCurrency, IsNamedInTheLanguageOfTheLanguageFile)
{
    struct Case {
        const char *language;
        const char *name;
    };
    const Case cases[] = {{"English", "Hong Kong Dollars"}, {"BIG5", "港幣"}, {"GB", "人民币"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        LanguagePrompter prompter;
        prompter.texts = {{QStringLiteral("Language"), QString::fromUtf8(c.language)},
                          {QStringLiteral("HKD"), QStringLiteral("港幣")},
                          {QStringLiteral("RMB"), QStringLiteral("人民币")}};
        EXPECT_EQ(currencies::defaultLocalName(prompter), QString::fromUtf8(c.name));
    }
}

TEST_F(ReferenceFiles, OpeningWithoutLocalCurrencyMakesHKDTheLocalCurrency)
{
    ASSERT_TRUE(currencies::localCurrency(db()).isEmpty());
    EXPECT_FALSE(currencies::mayLeave(*b.md));
    EXPECT_EQ(b.prompter.shown, QStringList{QStringLiteral("InputCur")});

    ASSERT_EQ(currencies::ensureLocalCurrency(*b.md), Outcome::Done);
    EXPECT_EQ(rate(QStringLiteral("HKD")), 1.0);
    EXPECT_EQ(company(QStringLiteral("CurCode")), QStringLiteral("HKD"));
    EXPECT_EQ(company(QStringLiteral("CurName")), QStringLiteral("Hong Kong Dollars"));
    EXPECT_TRUE(currencies::mayLeave(*b.md));

    // Once there is a local currency, opening changes nothing.
    ASSERT_EQ(editRecord(*b.md, GridFile::Currencies, QStringLiteral("HKD"), {{QStringLiteral("EName"), QStringLiteral("HK$")}}),
              Outcome::Done);
    ASSERT_EQ(currencies::ensureLocalCurrency(*b.md), Outcome::Done);
    EXPECT_EQ(company(QStringLiteral("CurName")), QStringLiteral("Hong Kong Dollars"));
    EXPECT_EQ(b.books.count(QStringLiteral("currency.db")), 1);
}

TEST_F(ReferenceFiles, OpeningTakesAStoredHKDAndOverwritesNoOtherCurrency)
{
    addCurrency(QStringLiteral("AUD"), 2.5); // first in code order
    addCurrency(QStringLiteral("HKD"), 0.5);
    ASSERT_EQ(currencies::ensureLocalCurrency(*b.md), Outcome::Done);
    EXPECT_EQ(b.books.count(QStringLiteral("currency.db")), 2);
    EXPECT_EQ(rate(QStringLiteral("HKD")), 1.0);
    EXPECT_EQ(rate(QStringLiteral("AUD")), 2.5 / 0.5);
    EXPECT_EQ(company(QStringLiteral("CurName")), QStringLiteral("HKD name"));
}

TEST_F(ReferenceFiles, OpeningWithoutTheRightsLeavesNoCurrencyBehind)
{
    grant(24000, "New"); // the currency may be added, but the company not edited
    b.session.currentUserId = Clerk;
    EXPECT_EQ(currencies::ensureLocalCurrency(*b.md), Outcome::Refused);
    EXPECT_EQ(b.prompter.shown, QStringList{QStringLiteral("NoRight")});
    EXPECT_EQ(b.books.count(QStringLiteral("currency.db")), 0);
    EXPECT_TRUE(currencies::localCurrency(db()).isEmpty());
}

class LocalCurrency : public ReferenceFiles {
protected:
    LocalCurrency()
    {
        EXPECT_EQ(currencies::ensureLocalCurrency(*b.md), Outcome::Done);
        addCurrency(QStringLiteral("USD"), 7.8);
        addCurrency(QStringLiteral("RMB"), 0.95);
        b.prompter.shown.clear();
    }
    QString rates()
    {
        SqlResult q = db().exec(QStringLiteral("SELECT CurCode, CurRate FROM currency ORDER BY CurCode"));
        QStringList all;
        while (q.next())
            all << q.value(0).toString() + u'=' + QString::number(q.value(1).toDouble(), 'g', 17);
        return all.join(u' ') + u' ' + company(QStringLiteral("CurCode")) + u' ' + company(QStringLiteral("CurName"));
    }
};

TEST_F(LocalCurrency, ChoosingAnotherRebasesEveryRate)
{
    ASSERT_EQ(currencies::chooseLocalCurrency(*b.md, QStringLiteral("RMB")), Outcome::Done);
    EXPECT_EQ(b.prompter.shown, QStringList{QStringLiteral("ChangeCur")});
    EXPECT_EQ(rate(QStringLiteral("RMB")), 1.0);
    EXPECT_EQ(rate(QStringLiteral("USD")), 7.8 / 0.95);
    EXPECT_EQ(rate(QStringLiteral("HKD")), 1 / 0.95);
    EXPECT_EQ(company(QStringLiteral("CurCode")), QStringLiteral("RMB"));
    EXPECT_EQ(company(QStringLiteral("CurName")), QStringLiteral("RMB name"));
    EXPECT_EQ(b.md->taCompany().state(), DatasetState::Browse);
}

TEST_F(LocalCurrency, NoRefusalOrLackingRightLeavesCompanyAndRatesAsTheyWere)
{
    const QString before = rates();
    struct Case {
        const char *name;
        const char *user;
        const char *code;
        bool answer;
        QStringList shown;
    };
    const Case cases[] = {
        {"No to ChangeCur", SupervisorId, "RMB", false, {QStringLiteral("ChangeCur")}},
        {"not a currency", SupervisorId, "EUR", true, {QStringLiteral("NoRecord")}},
        {"the local one again", SupervisorId, "HKD", true, {}},
        // The company may be edited but no rate: the company's change goes back too.
        {"no Edit right of 24000", "CLERK", "RMB", true, {QStringLiteral("ChangeCur"), QStringLiteral("NoRight")}},
    };
    grant(29000, "Edit");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        b.session.currentUserId = QString::fromLatin1(c.user);
        b.prompter.shown.clear();
        b.prompter.answers = {c.answer};
        // The drop-down has put the new code into the company record already.
        b.md->taCompany().first();
        b.md->taCompany().edit();
        b.md->taCompany().setValue(u"CurCode", QString::fromLatin1(c.code));
        currencies::chooseLocalCurrency(*b.md, QString::fromLatin1(c.code));
        EXPECT_EQ(b.prompter.shown, c.shown);
        EXPECT_EQ(rates(), before);
        EXPECT_EQ(b.md->taCompany().state(), DatasetState::Browse);
        EXPECT_EQ(b.md->taCompany().string(u"CurCode"), QStringLiteral("HKD"));
    }
}

class Employees : public ReferenceFiles {
protected:
    Dataset &staff() { return b.md->taStaff(); }
    void store(const QString &code)
    {
        db().exec(QStringLiteral("INSERT INTO Staff (StaffCode, Name) VALUES (?, 'someone')"), {code});
    }
};

TEST_F(Employees, AddProposesTheCodeAfterTheHighest)
{
    struct Case {
        QStringList codes;
        const char *proposal;
    };
    const Case cases[] = {
        {{}, "A0001"},
        {{"A0001", "A0009"}, "A0010"},
        {{"A9999"}, "1A0000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.codes.join(u',').toStdString());
        db().exec(QStringLiteral("DELETE FROM Staff"));
        for (const QString &code : c.codes)
            store(code);
        StaffEntry entry(*b.md);
        ASSERT_EQ(entry.add(), Outcome::Done);
        EXPECT_EQ(staff().string(u"StaffCode"), QString::fromLatin1(c.proposal));
        EXPECT_EQ(staff().date(u"CreateDate"), b.session.today);
    }
}

TEST_F(Employees, SaveChecksTheCodeBeforeTheNames)
{
    struct Case {
        const char *code;
        const char *name;
        const char *cname;
        const char *key;
    };
    const Case cases[] = {
        {"", "", "", "InputCode"},
        {" ", "Peter", "", "InputCode"},
        {"A0001", "", "", "InputCName"},
    };
    StaffEntry entry(*b.md);
    ASSERT_EQ(entry.add(), Outcome::Done);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        b.prompter.shown.clear();
        staff().setValue(u"StaffCode", QString::fromLatin1(c.code));
        staff().setValue(u"Name", QString::fromLatin1(c.name));
        staff().setValue(u"CName", QString::fromUtf8(c.cname));
        EXPECT_EQ(entry.save(), Outcome::Refused);
        EXPECT_EQ(b.prompter.shown, QStringList{QString::fromLatin1(c.key)});
        EXPECT_TRUE(entry.isAdding());
    }
    staff().setValue(u"StaffCode", QStringLiteral("A0001"));
    staff().setValue(u"CName", QStringLiteral("陳大文")); // one name is enough
    staff().setValue(u"Sex", QStringLiteral("X")); // the window offers Female and Male only; the core agrees
    b.prompter.shown.clear();
    EXPECT_EQ(entry.save(), Outcome::Refused);
    EXPECT_EQ(b.prompter.shown, QStringList{"NotInList"});
    staff().setValue(u"Sex", QStringLiteral("M"));
    EXPECT_EQ(entry.save(), Outcome::Done);
    EXPECT_EQ(b.books.count(QStringLiteral("Staff.db")), 1);
}

TEST_F(Employees, ACodeStoredMeanwhileIsReplacedByTheFreeOneOnlyOnYes)
{
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        StaffEntry entry(*b.md);
        ASSERT_EQ(entry.add(), Outcome::Done);
        const QString proposed = staff().string(u"StaffCode");
        store(proposed); // another workstation saves first
        const QString free = entry.firstFreeCode(proposed);
        ASSERT_NE(free, proposed);
        staff().setValue(u"Name", QStringLiteral("Peter"));
        b.prompter.shown.clear();
        b.prompter.answers = {yes};
        EXPECT_EQ(entry.save(), yes ? Outcome::Done : Outcome::Declined);
        EXPECT_EQ(b.prompter.shown, QStringList{QStringLiteral("UsedByReplace")});
        if (yes) {
            EXPECT_EQ(staff().string(u"StaffCode"), free);
            EXPECT_EQ(b.books.stored(QStringLiteral("Staff.db"), QStringLiteral("Name"), QStringLiteral("StaffCode"),
                                     staff().string(u"StaffCode")),
                      QStringLiteral("Peter"));
        } else {
            EXPECT_TRUE(entry.isAdding());
        }
    }
    EXPECT_EQ(b.books.count(QStringLiteral("Staff.db")), 3); // two by the other workstation, one saved
}

TEST_F(Employees, LeavingTheCodeBoxTakesTheFreeCodeSilently)
{
    store(QStringLiteral("S001"));
    store(QStringLiteral("S002"));
    StaffEntry entry(*b.md);
    ASSERT_EQ(entry.add(), Outcome::Done);
    staff().setValue(u"StaffCode", QStringLiteral("S001"));
    entry.leaveCode();
    EXPECT_EQ(staff().string(u"StaffCode"), QStringLiteral("S003"));
    EXPECT_TRUE(b.prompter.shown.isEmpty());
}

TEST_F(Employees, EachCommandNeedsItsRightAnEmployeeAndItsAnswer)
{
    StaffEntry entry(*b.md);
    b.session.currentUserId = Clerk;
    EXPECT_EQ(entry.add(), Outcome::Refused);
    EXPECT_EQ(entry.edit(), Outcome::Refused);
    EXPECT_EQ(entry.remove(), Outcome::Refused);
    EXPECT_EQ(b.prompter.shown, QStringList(3, QStringLiteral("NoRight")));

    b.session.currentUserId = QString::fromLatin1(SupervisorId);
    b.prompter.shown.clear();
    EXPECT_EQ(entry.edit(), Outcome::Refused);
    EXPECT_EQ(entry.remove(), Outcome::Refused);
    EXPECT_EQ(b.prompter.shown, QStringList(2, QStringLiteral("NoRecord")));

    store(QStringLiteral("A0001"));
    staff().first();
    b.prompter.answers = {false, true, false, true, false, true};
    EXPECT_EQ(entry.edit(), Outcome::Declined);
    EXPECT_EQ(entry.edit(), Outcome::Done);
    staff().setValue(u"Name", QStringLiteral("Changed"));
    EXPECT_EQ(entry.cancel(), Outcome::Declined);
    EXPECT_TRUE(entry.isEditing());
    EXPECT_EQ(entry.cancel(), Outcome::Done);
    EXPECT_EQ(b.books.stored(QStringLiteral("Staff.db"), QStringLiteral("Name"), QStringLiteral("StaffCode"), QStringLiteral("A0001")),
              QStringLiteral("someone"));
    EXPECT_EQ(entry.remove(), Outcome::Declined);
    EXPECT_EQ(entry.remove(), Outcome::Done);
    EXPECT_EQ(b.books.count(QStringLiteral("Staff.db")), 0);
}
