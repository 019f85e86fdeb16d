// New books from the default chart: every account with its balance rows and the second-language
// name of the interface's language, the twenty default control accounts, all or nothing; and the
// control accounts record read and written under its rules.
#include "ledger/controlaccounts.h"
#include "ledger/defaultchart.h"
#include "ledger/accountingyear.h"
#include "shell/logon.h"
#include "shell/rights.h"
#include "store/database.h"
#include "books/masterdata.h"
#include "store/session.h"
#include "support/ledgerinvariants.h"
#include "support/qtprinters.h"
#include "support/scriptedprompter.h"
#include "support/tempbooks.h"

#include <gtest/gtest.h>

namespace {

// Speaks the language whose "Language" entry it is given.
class LanguagePrompter : public ScriptedPrompter {
public:
    // English by default; the language test sets other names before each seed.
    QString language = QStringLiteral("English");
    // Only the "Language" key is answered here; every other text, and the record of shown
    // messages, comes from ScriptedPrompter.
    QString text(const QString &key) const override
    {
        return key == QLatin1String("Language") ? language : ScriptedPrompter::text(key);
    }
};

class NewBooks : public ::testing::Test {
protected:
    NewBooks()
    {
        // With the supervisor as current user, the seeded rows record "SUPERVISOR" as ModifiedBy,
        // and control account writes pass the rights check until the user is switched to CLERK.
        session.currentUserId = QString::fromLatin1(SupervisorId);
        // A twelve-period year from 1 April 2026; the count that setUp returns becomes the
        // session's period count, which the invariant check uses.
        session.periodCount = accountingyear::setUp(books.db(), QDate(2026, 4, 1), 12);
        // MasterData is built last, once the database holds the year and the session names the
        // user.
        md = std::make_unique<MasterData>(books.db(), session, prompter);
    }

    // Reads one field of the row whose AccountCode is code and returns it as text.
    QString stored(const QString &table, const QString &field, const QString &code)
    {
        return books.stored(table, field, QStringLiteral("AccountCode"), code).toString();
    }

    TempBooks books;
    Session session;
    LanguagePrompter prompter;
    // Declared last, so md is destroyed before the books, session and prompter it was built from.
    std::unique_ptr<MasterData> md;
};

// Accounts of the shipped default chart.
constexpr int defaultChartAccounts = 93;

} // namespace

TEST_F(NewBooks, TheSecondNameFollowsTheLanguageEntry)
{
    struct Case {
        const char *language;
        const char *cashName;
    };
    const Case cases[] = {
        {"English", "Cash on Hand"},
        {"BIG5", "庫存現金"},
        {"GB", "库存现金"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        // Both tables are emptied so that each language case seeds into an empty chart; a seed
        // over codes that already exist throws, as a later test shows.
        books.db().exec(QStringLiteral("DELETE FROM acchart"));
        books.db().exec(QStringLiteral("DELETE FROM ACBal"));
        // The language is set before seeding, because the second name is chosen while the rows are
        // written.
        prompter.language = QString::fromUtf8(c.language);
        ASSERT_TRUE(defaultchart::chartIsEmpty(books.db()));
        EXPECT_EQ(defaultchart::seed(*md), defaultChartAccounts);
        // Only AccountCName follows the language; AccountName is English in every case.
        EXPECT_EQ(stored("acchart", "AccountCName", "1000"), QString::fromUtf8(c.cashName));
        EXPECT_EQ(stored("acchart", "AccountName", "1000"), "Cash on Hand");
    }
}

TEST_F(NewBooks, EveryAccountArrivesWithItsBalanceRowsAndTheControlAccountsWithTheirDefaults)
{
    ASSERT_EQ(defaultchart::seed(*md), defaultChartAccounts);
    EXPECT_EQ(books.count("acchart"), defaultChartAccounts);
    // Each account gets thirteen balance rows even though the year has twelve periods: 93 × 13 =
    // 1,209 rows.
    EXPECT_EQ(books.count("ACBal"), defaultChartAccounts * 13);
    EXPECT_EQ(stored("acchart", "Type", "1010"), "15");
    EXPECT_EQ(books.stored("acchart", "Bank", "AccountCode", "1010").toInt(), 1);
    EXPECT_EQ(stored("acchart", "ModifiedBy", "1010"), "SUPERVISOR");
    // The control accounts record comes out equal to the defaults, and it is the only AcDef row.
    EXPECT_EQ(controlaccounts::read(books.db()), controlaccounts::defaults());
    EXPECT_EQ(books.count("AcDef"), 1);
    // Seeding asks and shows nothing.
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_TRUE(ledgerIsConsistent(books.db(), session.periodCount));
    // Every default control account is an account of the default chart.
    for (const controlaccounts::Assignment &a : controlaccounts::defaults())
        EXPECT_EQ(stored("acchart", "AccountCode", a.code), a.code) << a.field.toStdString();
}

TEST_F(NewBooks, ASeedThatCannotFinishLeavesTheChartAsItWas)
{
    // The last account of the default chart is there already.
    books.db().exec(QStringLiteral("INSERT INTO acchart (AccountCode, AccountName) VALUES ('9100', 'Tax')"));
    // chartIsEmpty says no, yet seed is called anyway; it fails with DbError when it reaches
    // '9100', the last account of the default chart.
    EXPECT_FALSE(defaultchart::chartIsEmpty(books.db()));
    EXPECT_THROW(defaultchart::seed(*md), DbError);
    // Nothing of the failed seed remains: one chart row, no balance rows, no AcDef row, and the
    // chart dataset is back in Browse.
    EXPECT_EQ(books.count("acchart"), 1);
    EXPECT_EQ(books.count("ACBal"), 0);
    EXPECT_EQ(books.count("AcDef"), 0);
    EXPECT_EQ(md->taACChart().state(), DatasetState::Browse);
}

TEST_F(NewBooks, TheControlAccountsRecordIsWrittenUnderItsRules)
{
    ASSERT_EQ(defaultchart::seed(*md), defaultChartAccounts);
    // Codes must be accounts of the chart, fields the twenty of the window.
    EXPECT_THROW(controlaccounts::write(*md, {{QStringLiteral("AR"), QStringLiteral("9999")}}), std::invalid_argument);
    // "CashPay" is not one of the twenty fields, so it is refused even though 1000 is an account
    // of the chart.
    EXPECT_THROW(controlaccounts::write(*md, {{QStringLiteral("CashPay"), QStringLiteral("1000")}}), std::invalid_argument);
    // Field names match without regard to case and come back in their stored spelling.
    EXPECT_EQ(controlaccounts::fieldName(QStringLiteral("retainedearning")), "RetainedEarning");

    // An empty code clears a field, and fields that are not named keep their values, so the
    // expected list is the defaults with only AR and AP changed.
    ASSERT_TRUE(controlaccounts::write(*md, {{QStringLiteral("AR"), QStringLiteral("1000")}, {QStringLiteral("AP"), {}}}));
    QList<controlaccounts::Assignment> expected = controlaccounts::defaults();
    for (controlaccounts::Assignment &a : expected) {
        if (a.field == QLatin1String("AR"))
            a.code = QStringLiteral("1000");
        if (a.field == QLatin1String("AP"))
            a.code.clear();
    }
    EXPECT_EQ(controlaccounts::read(books.db()), expected);

    // A user without the Edit right of 28200 changes nothing.
    session.currentUserId = QStringLiteral("CLERK");
    // Without the right, write returns false instead of throwing, shows "NoRight" once, leaves the
    // AcDef dataset in Browse and stores nothing.
    EXPECT_FALSE(controlaccounts::write(*md, {{QStringLiteral("AR"), QStringLiteral("1500")}}));
    EXPECT_EQ(prompter.shown, QStringList{QStringLiteral("NoRight")});
    EXPECT_EQ(md->taAcDef().state(), DatasetState::Browse);
    EXPECT_EQ(controlaccounts::read(books.db()), expected);
}

TEST(ControlAccounts, BooksWithoutTheRecordReadEmptyCodes)
{
    TempBooks books;
    // The books were never seeded, yet read still answers all twenty fields, each with an empty
    // code.
    const QList<controlaccounts::Assignment> codes = controlaccounts::read(books.db());
    ASSERT_EQ(codes.size(), 20);
    for (const controlaccounts::Assignment &a : codes)
        EXPECT_TRUE(a.code.isEmpty()) << a.field.toStdString();
}
