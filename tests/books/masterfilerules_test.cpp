// Master-file rules: the rights guard of each reference table before insert, edit and delete,
// record stamps that vanish with a cancel, the company record's data version, the currency rate,
// the question before a tax code goes, and the opening balance of customers and vendors kept in
// their current balance.
#include "ledger/accountingyear.h"
#include "shell/logon.h"
#include "shell/rights.h"
#include "shell/upgrade.h"
#include "books/masterdata.h"
#include "books/masterfilerules.h"
#include "store/session.h"
#include "support/qtprinters.h"
#include "support/scriptedprompter.h"
#include "support/tempbooks.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

const QString clerk = QStringLiteral("CLERK");

class MasterFiles : public ::testing::Test {
protected:
    MasterFiles()
    {
        session.currentUserId = clerk;
        session.today = QDate(2026, 3, 15);
        md = std::make_unique<MasterData>(books.db(), session, prompter);
    }

    // The user's row of the function with this one right.
    void grant(int functionId, Right right)
    {
        books.db().exec(QStringLiteral("DELETE FROM NRight WHERE UserID = ? AND FID = ?"), {clerk, functionId});
        books.db().exec(QStringLiteral("INSERT INTO NRight (UserID, FID, GL, \"%1\") VALUES (?, ?, 1, 1)").arg(rightField(right)),
                        {clerk, functionId});
    }

    // A stored row holding one field, as another window would have left it.
    void plant(const Dataset &d, const QString &field, const QString &value)
    {
        books.db().exec(QStringLiteral("INSERT INTO %1 (\"%2\") VALUES (?)").arg(d.table().sqlName, field), {value});
    }

    TempBooks books;
    Session session;
    ScriptedPrompter prompter;
    std::unique_ptr<MasterData> md;
};

enum class Op { Insert, Edit, Delete };

const char *opName(Op op)
{
    switch (op) {
    case Op::Insert: return "insert";
    case Op::Edit: return "edit";
    case Op::Delete: return "delete";
    }
    return "";
}

struct TableCase {
    const char *name;
    std::function<Dataset &(MasterData &)> dataset;
    const char *field; // a field to plant a row by
    int functionId;    // 0: no guard at all
    bool insert, edit, remove;
};

const TableCase tableCases[] = {
    {"currency", &MasterData::taCurrency, "CurCode", 24000, true, true, true},
    {"payment methods", &MasterData::taPayment, "PaymentMethodCode", 25000, true, true, true},
    {"terms", &MasterData::taTerms, "TermsCode", 26000, true, true, true},
    {"customer classes", &MasterData::taCClass, "ClassCode", 23150, true, true, true},
    {"tax codes", &MasterData::taTax, "TaxCode", 28000, true, false, true},
    {"control accounts", &MasterData::taAcDef, "AR", 28200, false, true, false},
    {"company", &MasterData::taCompany, "CoCode", 29000, false, true, false},
    {"customers", &MasterData::taClient, "ClientCode", 0, false, false, false},
    {"vendors", &MasterData::taVendor, "VendorCode", 0, false, false, false},
    {"employees", &MasterData::taStaff, "StaffCode", 0, false, false, false},
    {"vendor classes", &MasterData::taVClass, "ClassCode", 0, false, false, false},
    {"system numbers", &MasterData::taSystemNo, "GLVoucherNo", 0, false, false, false},
};

bool guarded(const TableCase &c, Op op)
{
    return op == Op::Insert ? c.insert : op == Op::Edit ? c.edit : c.remove;
}

Right rightOf(Op op)
{
    return op == Op::Insert ? Right::New : op == Op::Edit ? Right::Edit : Right::Delete;
}

// Runs the operation and answers whether it happened; an insert or edit is cancelled again.
bool attempt(Dataset &d, Op op)
{
    try {
        switch (op) {
        case Op::Insert:
            d.insert();
            break;
        case Op::Edit:
            d.first();
            d.edit();
            break;
        case Op::Delete: {
            d.first();
            const int before = d.recordCount();
            d.remove();
            return d.recordCount() == before - 1;
        }
        }
    } catch (const AbortOperation &) {
        EXPECT_EQ(d.state(), DatasetState::Browse);
        return false;
    }
    const bool started = d.state() != DatasetState::Browse;
    d.cancel();
    return started;
}

} // namespace

TEST_F(MasterFiles, EachTableAsksForTheRightOfItsFunctionAndOnlyThere)
{
    for (const TableCase &c : tableCases) {
        Dataset &d = c.dataset(*md);
        plant(d, QString::fromLatin1(c.field), QStringLiteral("X1"));
        for (Op op : {Op::Insert, Op::Edit, Op::Delete}) {
            SCOPED_TRACE(std::string(c.name) + " " + opName(op));
            prompter.shown.clear();
            EXPECT_EQ(attempt(d, op), !guarded(c, op));
            EXPECT_EQ(prompter.shown, guarded(c, op) ? QStringList{QStringLiteral("NoRight")} : QStringList());
            if (!guarded(c, op))
                continue;
            grant(c.functionId, rightOf(op));
            EXPECT_TRUE(attempt(d, op)) << "with the right granted";
        }
    }
}

TEST_F(MasterFiles, TheSupervisorPassesEveryGuard)
{
    session.currentUserId = QString::fromLatin1(SupervisorId);
    for (const TableCase &c : tableCases) {
        SCOPED_TRACE(c.name);
        Dataset &d = c.dataset(*md);
        plant(d, QString::fromLatin1(c.field), QStringLiteral("X1"));
        for (Op op : {Op::Insert, Op::Edit, Op::Delete})
            EXPECT_TRUE(attempt(d, op)) << opName(op);
    }
    EXPECT_EQ(prompter.shown.count(QStringLiteral("NoRight")), 0);
}

TEST_F(MasterFiles, TheProgramStampsTheCompanyRecordWithoutTheEditRight)
{
    plant(md->taCompany(), QStringLiteral("CoCode"), QStringLiteral("C1"));
    session.systemUpdating = true;
    EXPECT_TRUE(attempt(md->taCompany(), Op::Edit));
    session.systemUpdating = false;
    EXPECT_FALSE(attempt(md->taCompany(), Op::Edit));
}

TEST_F(MasterFiles, RecordsAreStampedWhenTheyGoIntoInsertOrEditAndTheStampGoesWithACancel)
{
    session.currentUserId = QString::fromLatin1(SupervisorId);
    for (const TableCase &c : tableCases) {
        Dataset &d = c.dataset(*md);
        if (d.table().fieldIndex(u"ModifiedBy") < 0)
            continue; // the company record has no stamp
        SCOPED_TRACE(c.name);
        plant(d, QString::fromLatin1(c.field), QStringLiteral("X1"));
        ASSERT_TRUE(d.first());
        d.edit();
        EXPECT_EQ(d.string(u"ModifiedBy"), QString::fromLatin1(SupervisorId));
        EXPECT_EQ(d.dateTime(u"ModifiedDate").date(), session.today);
        d.cancel();
        EXPECT_TRUE(d.isNull(u"ModifiedBy"));
        d.insert();
        EXPECT_EQ(d.string(u"ModifiedBy"), QString::fromLatin1(SupervisorId));
        d.cancel();
    }
}

TEST_F(MasterFiles, ANewCompanyRecordCarriesTheDataVersionWhoeverMakesIt)
{
    // The accounting year set-up makes the record of new books.
    accountingyear::setUp(books.db(), QDate(2026, 4, 1), 12);
    EXPECT_EQ(storedDataVersion(books.db()), QString::fromLatin1(CurrentDataVersion));

    TempBooks other;
    Session s;
    ScriptedPrompter p;
    MasterData data(other.db(), s, p);
    data.taCompany().insert();
    EXPECT_EQ(data.taCompany().string(u"Ver"), QString::fromLatin1(CurrentDataVersion));
}

TEST_F(MasterFiles, ACurrencyStartsAtRateOneAndKeepsARateAboveZero)
{
    session.currentUserId = QString::fromLatin1(SupervisorId);
    Dataset &currency = md->taCurrency();
    currency.insert();
    EXPECT_EQ(currency.number(u"CurRate"), 1.0);
    currency.setValue(u"CurCode", QStringLiteral("USD"));
    for (double refused : {0.0, -7.8}) {
        SCOPED_TRACE(refused);
        prompter.shown.clear();
        currency.setValue(u"CurRate", refused);
        EXPECT_THROW(currency.post(), AbortOperation);
        EXPECT_EQ(prompter.shown, QStringList{QStringLiteral("InvalidCurRate")});
        EXPECT_EQ(currency.state(), DatasetState::Insert);
        EXPECT_EQ(books.count(QStringLiteral("currency")), 0);
    }
    currency.setValue(u"CurRate", 7.8);
    currency.post();
    // Written through: another workstation sees it at once.
    auto another = books.openAnother();
    SqlResult q = another->exec(QStringLiteral("SELECT CurRate FROM currency WHERE CurCode = 'USD'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toDouble(), 7.8);
}

TEST_F(MasterFiles, ATaxCodeIsDeletedOnlyWithTheRightAndAYes)
{
    struct Case {
        const char *name;
        bool right;
        bool answer;
        QStringList shown;
        bool deleted;
    };
    const Case cases[] = {
        {"no right: not even asked", false, true, {QStringLiteral("NoRight")}, false},
        {"right, answered No", true, false, {QStringLiteral("DeleteRecord")}, false},
        {"right, answered Yes", true, true, {QStringLiteral("DeleteRecord")}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        books.db().exec(QStringLiteral("DELETE FROM NRight"));
        if (c.right)
            grant(28000, Right::Delete);
        plant(md->taTax(), QStringLiteral("TaxCode"), QStringLiteral("VAT"));
        prompter.shown.clear();
        prompter.answers = {c.answer};
        EXPECT_EQ(attempt(md->taTax(), Op::Delete), c.deleted);
        EXPECT_EQ(prompter.shown, c.shown);
        EXPECT_EQ(books.count(QStringLiteral("tax")), c.deleted ? 0 : 1);
        books.db().exec(QStringLiteral("DELETE FROM tax"));
    }
}

TEST_F(MasterFiles, TheSystemNumbersRecordStartsWithTheFirstNumbers)
{
    md->taSystemNo().insert();
    EXPECT_EQ(md->taSystemNo().string(u"GLVoucherNo"), QStringLiteral("GV00001"));
    EXPECT_EQ(md->taSystemNo().string(u"InvoiceNo"), QStringLiteral("I000001"));
    md->taSystemNo().cancel();
}

namespace {

struct PartyCase {
    const char *name;
    std::function<Dataset &(MasterData &)> dataset;
    const char *code;
};

const PartyCase parties[] = {
    {"customer", &MasterData::taClient, "ClientCode"},
    {"vendor", &MasterData::taVendor, "VendorCode"},
};

Money whole(qint64 n)
{
    return Money::fromWhole(n);
}

} // namespace

TEST_F(MasterFiles, TheOpeningBalanceMovesTheCurrentBalanceByEachChangeOnce)
{
    struct Case {
        const char *name;
        std::initializer_list<qint64> typed; // the opening as typed during one edit
        qint64 current;
    };
    // A record with current balance 500 and opening 200.
    const Case cases[] = {
        {"raised to 300", {300}, 600},
        {"typed over several times", {250, 100, 300}, 600},
        {"cleared", {0}, 300},
        {"typed as it was", {200}, 500},
    };
    for (const PartyCase &party : parties) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(party.name) + ", " + c.name);
            Dataset &d = party.dataset(*md);
            d.insert();
            d.setValue(QString::fromLatin1(party.code), QStringLiteral("P1"));
            d.setMoney(u"OpeningBal", whole(200));
            d.setMoney(u"CurrentBal", whole(500));
            d.post();
            ASSERT_TRUE(d.findKey({QStringLiteral("P1")}));
            d.edit();
            for (qint64 typed : c.typed)
                d.setMoney(u"OpeningBal", whole(typed));
            d.post();
            EXPECT_EQ(books.stored(d.table().sqlName, QStringLiteral("CurrentBal"), QString::fromLatin1(party.code),
                                   QStringLiteral("P1"))
                          .toLongLong(),
                      whole(c.current).units());
            d.remove();
        }
    }
}

TEST_F(MasterFiles, ANewPartyStartsFromZeroEvenAfterACancelledEdit)
{
    for (const PartyCase &party : parties) {
        SCOPED_TRACE(party.name);
        Dataset &d = party.dataset(*md);
        plant(d, QString::fromLatin1(party.code), QStringLiteral("OLD"));
        books.db().exec(QStringLiteral("UPDATE %1 SET OpeningBal = ?").arg(d.table().sqlName), {qlonglong(whole(200).units())});
        ASSERT_TRUE(d.first());
        d.edit();
        d.cancel();
        d.insert();
        d.setValue(QString::fromLatin1(party.code), QStringLiteral("NEW"));
        d.setMoney(u"OpeningBal", whole(150));
        EXPECT_EQ(d.money(u"CurrentBal"), whole(150));
        d.post();
    }
}

TEST_F(MasterFiles, AnOpeningChangeAndAnotherWorkstationsPostingBothLand)
{
    Dataset &d = md->taClient();
    plant(d, QStringLiteral("ClientCode"), QStringLiteral("A0001"));
    ASSERT_TRUE(d.first());
    d.edit();
    d.setMoney(u"OpeningBal", whole(100));
    // An invoice of 40 posted on another workstation while this record is in edit.
    books.openAnother()->exec(QStringLiteral("UPDATE client SET CurrentBal = COALESCE(CurrentBal, 0) + ?"),
                              {qlonglong(whole(40).units())});
    d.post();
    EXPECT_EQ(books.stored(QStringLiteral("client"), QStringLiteral("CurrentBal"), QStringLiteral("ClientCode"),
                           QStringLiteral("A0001"))
                  .toLongLong(),
              whole(140).units());
}
