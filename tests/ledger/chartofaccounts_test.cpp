// The chart window's procedures without the window: the proposed code, the free code when the
// proposal or a typed code is taken (also by another workstation meanwhile), the checks of Save,
// deleting with and without a balance, the opening balance through Edit and Save, and the rights
// of function 20000. Saved scenarios end with the ledger's invariants over the stored books.
#include "ledger/chartofaccounts.h"
#include "ledger/voucherentry.h"
#include "shell/logon.h"
#include "shell/rights.h"
#include "support/postingbooks.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

using namespace chartofaccounts;

namespace {

const QString cash = QString::fromLatin1(PostingBooks::Cash);
const QString sales = QString::fromLatin1(PostingBooks::Sales);

class ChartOfAccounts : public ::testing::Test {
protected:
    ChartOfAccounts() { b.session.currentUserId = QString::fromLatin1(SupervisorId); }

    Dataset &chart() { return b.md->taACChart(); }

    // "&Add", the name typed, "&Save".
    Outcome addNamed(const QString &name, Money opening = {})
    {
        EXPECT_EQ(addAccount(*b.md), Outcome::Done);
        chart().setValue(u"AccountName", name);
        chart().setMoney(u"Opening", opening);
        return saveAccount(*b.md);
    }

    int balanceRows(const QString &code)
    {
        SqlResult q = b.db().exec(QStringLiteral("SELECT COUNT(*) FROM ACBal WHERE AccountCode = ?"), {code});
        return q.next() ? q.value(0).toInt() : -1;
    }

    // A transfer voucher of today: the amount debited to one account and credited to another.
    void transfer(const QString &debit, const QString &credit, Money amount)
    {
        VoucherEntry entry(*b.md, VoucherKind::Transfer);
        ASSERT_EQ(entry.add(), EntryResult::Done);
        ASSERT_EQ(entry.addLine({debit, amount, {}, {}, {}}), LineResult::Posted);
        ASSERT_EQ(entry.addLine({credit, {}, amount, {}, {}}), LineResult::Posted);
        ASSERT_EQ(entry.save(), EntryResult::Done);
    }

    PostingBooks b;
};

} // namespace

TEST(ChartCodeProposal, FollowsTheLastCodeInCodeOrder)
{
    struct Case {
        QStringList codes;
        const char *proposal;
    };
    const Case cases[] = {
        {{}, "1001"},
        {{"1000", "1999"}, "2000"},
        {{"1000", "A999"}, "1A000"},
        {{"2000", "10000"}, "2001"}, // code order, not number order
        {{"1000", "CASH"}, "1CASH"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.codes.join(u',').toStdString());
        TempBooks books;
        for (const QString &code : c.codes)
            books.db().exec(QStringLiteral("INSERT INTO acchart (AccountCode) VALUES (?)"), {code});
        EXPECT_EQ(proposeCode(books.db()), c.proposal);
    }
}

TEST_F(ChartOfAccounts, AddStartsANonBankAccountOfTypeTenUnderTheProposal)
{
    ASSERT_EQ(addAccount(*b.md), Outcome::Done);
    EXPECT_EQ(chart().state(), DatasetState::Insert);
    EXPECT_EQ(chart().string(u"AccountCode"), "8201");
    EXPECT_EQ(chart().string(u"Type"), "10");
    EXPECT_FALSE(chart().boolean(u"Bank"));
    EXPECT_EQ(chart().money(u"Opening"), Money());
    chart().setValue(u"AccountName", QStringLiteral("Electricity"));
    ASSERT_EQ(saveAccount(*b.md), Outcome::Done);
    EXPECT_EQ(chart().state(), DatasetState::Browse);
    EXPECT_EQ(balanceRows(QStringLiteral("8201")), 13);
    EXPECT_TRUE(b.prompter.shown.isEmpty());
    EXPECT_TRUE(b.consistent());
}

TEST_F(ChartOfAccounts, LeavingTheCodeBoxTakesTheFirstFreeCodeSilently)
{
    ASSERT_EQ(addAccount(*b.md), Outcome::Done);
    chart().setValue(u"AccountCode", QStringLiteral("1000")); // 1000 is taken, 1001 is free
    leaveCode(*b.md);
    EXPECT_EQ(chart().string(u"AccountCode"), "1001");
    EXPECT_EQ(firstFreeCode(b.db(), QStringLiteral("1020")), "1021");
    chart().setValue(u"AccountCode", QStringLiteral("1019")); // free
    leaveCode(*b.md);
    EXPECT_EQ(chart().string(u"AccountCode"), "1019");
    EXPECT_TRUE(b.prompter.shown.isEmpty());
    chart().cancel();
}

TEST(ChartOfAccountsTogether, ACodeStoredByAnotherWorkstationMeanwhileIsOfferedTheNextFreeOne)
{
    struct Case {
        const char *name;
        bool answer;
        Outcome outcome;
        const char *stored; // where this workstation's account ends up; empty: nowhere
    };
    const Case cases[] = {
        {"Yes stores under the free code", true, Outcome::Done, "8202"},
        {"No stores nothing and keeps the record", false, Outcome::Declined, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PostingBooks books;
        books.session.currentUserId = QString::fromLatin1(SupervisorId);
        Dataset &mine = books.md->taACChart();
        ASSERT_EQ(addAccount(*books.md), Outcome::Done);
        ASSERT_EQ(mine.string(u"AccountCode"), "8201");
        mine.setValue(u"AccountName", QStringLiteral("Mine"));
        mine.setMoney(u"Opening", whole(30));

        // The other workstation saves the same proposal first.
        auto otherDb = books.books.openAnother();
        Session otherSession = books.session;
        ScriptedPrompter otherPrompter;
        MasterData other(*otherDb, otherSession, otherPrompter);
        ASSERT_EQ(addAccount(other), Outcome::Done);
        other.taACChart().setValue(u"AccountName", QStringLiteral("Theirs"));
        other.taACChart().setMoney(u"Opening", whole(70));
        ASSERT_EQ(saveAccount(other), Outcome::Done);

        books.prompter.answers = {c.answer};
        EXPECT_EQ(saveAccount(*books.md), c.outcome);
        EXPECT_EQ(books.prompter.shown, QStringList{QStringLiteral("UsedByReplace")});
        EXPECT_EQ(books.books.stored("acchart", "AccountName", "AccountCode", "8201").toString(), "Theirs");
        if (*c.stored) {
            EXPECT_EQ(books.books.stored("acchart", "AccountName", "AccountCode", c.stored).toString(), "Mine");
            EXPECT_EQ(books.yearToDate(QString::fromLatin1(c.stored), "12"), whole(30));
        } else {
            EXPECT_EQ(mine.state(), DatasetState::Insert);
            EXPECT_EQ(mine.string(u"AccountCode"), "8201");
            mine.cancel();
            EXPECT_EQ(books.books.count("acchart"), 8);
        }
        EXPECT_EQ(books.yearToDate(QStringLiteral("8201"), "12"), whole(70));
        EXPECT_TRUE(books.consistent());
    }
}

TEST_F(ChartOfAccounts, SaveNeedsACodeAndAName)
{
    struct Case {
        const char *code;
        const char *name;
        const char *message;
    };
    const Case cases[] = {
        {"", "Named", "InputCode"},
        {"  ", "Named", "InputCode"},
        {"8300", "", "InputName"},
        {"", "", "InputCode"},
    };
    const QString before = b.snapshot();
    ASSERT_EQ(addAccount(*b.md), Outcome::Done);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.name);
        b.prompter.shown.clear();
        chart().setValue(u"AccountCode", QString::fromLatin1(c.code));
        chart().setValue(u"AccountName", QString::fromLatin1(c.name));
        EXPECT_EQ(saveAccount(*b.md), Outcome::Refused);
        EXPECT_EQ(b.prompter.shown, QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(chart().state(), DatasetState::Insert);
    }
    chart().cancel();
    EXPECT_EQ(b.snapshot(), before);
}

TEST_F(ChartOfAccounts, AnAccountWithABalanceIsKeptAfterTheQuestion)
{
    transfer(cash, sales, whole(20));
    b.prompter.shown.clear();
    ASSERT_TRUE(chart().findKey({cash}));
    const QString before = b.snapshot();
    EXPECT_EQ(deleteAccount(*b.md), Outcome::Refused);
    EXPECT_EQ(b.prompter.shown, (QStringList{QStringLiteral("DeleteRecord"), QStringLiteral("HaveBal")}));
    EXPECT_EQ(b.snapshot(), before);

    b.prompter.shown.clear();
    b.prompter.answers = {false};
    EXPECT_EQ(deleteAccount(*b.md), Outcome::Declined);
    EXPECT_EQ(b.prompter.shown, QStringList{QStringLiteral("DeleteRecord")});
    EXPECT_EQ(b.snapshot(), before);
}

TEST_F(ChartOfAccounts, AnAccountWhoseLinesCancelOutGoesWithItsBalanceRows)
{
    transfer(cash, sales, whole(20));
    transfer(sales, cash, whole(20));
    ASSERT_TRUE(chart().findKey({cash}));
    EXPECT_EQ(deleteAccount(*b.md), Outcome::Done);
    EXPECT_EQ(b.books.stored("acchart", "AccountCode", "AccountCode", cash), QVariant());
    EXPECT_EQ(balanceRows(cash), 0);
    EXPECT_EQ(balanceRows(sales), 13);
    EXPECT_EQ(b.journalRows(QStringLiteral("GV000001")), 2); // ledger lines are not looked at
}

TEST_F(ChartOfAccounts, ABalancePostedElsewhereSinceTheChartWasReadKeepsTheAccount)
{
    ASSERT_TRUE(chart().findKey({cash}));
    ASSERT_EQ(chart().money(u"CurrentBal"), Money());
    // Another workstation posts to the account; this chart still shows zero.
    {
        auto otherDb = b.books.openAnother();
        Session s = b.session;
        ScriptedPrompter p;
        MasterData other(*otherDb, s, p);
        VoucherEntry entry(other, VoucherKind::Transfer);
        ASSERT_EQ(entry.add(), EntryResult::Done);
        ASSERT_EQ(entry.addLine({cash, whole(5), {}, {}, {}}), LineResult::Posted);
        ASSERT_EQ(entry.addLine({sales, {}, whole(5), {}, {}}), LineResult::Posted);
        ASSERT_EQ(entry.save(), EntryResult::Done);
    }
    EXPECT_EQ(deleteAccount(*b.md), Outcome::Refused);
    EXPECT_EQ(b.prompter.shown.last(), "HaveBal");
    EXPECT_EQ(balanceRows(cash), 13);
    EXPECT_TRUE(b.consistent());
}

TEST_F(ChartOfAccounts, ChangingTheOpeningFromOneHundredToOneHundredFiftyMovesEveryBalanceByFifty)
{
    ASSERT_EQ(addNamed(QStringLiteral("Deposits"), whole(100)), Outcome::Done);
    const QString code = chart().string(u"AccountCode");
    transfer(code, sales, whole(20)); // period "03"
    b.prompter.shown.clear();

    ASSERT_TRUE(chart().findKey({code}));
    ASSERT_EQ(editAccount(*b.md), Outcome::Done);
    EXPECT_EQ(b.prompter.shown, QStringList{QStringLiteral("EditRecord")});
    chart().setMoney(u"Opening", whole(150));
    ASSERT_EQ(saveAccount(*b.md), Outcome::Done);

    EXPECT_EQ(b.runningBalance(code), whole(170));
    EXPECT_EQ(b.movement(code, "00"), whole(150));
    EXPECT_EQ(b.yearToDate(code, "00"), whole(150));
    for (int p = 1; p <= 12; ++p)
        EXPECT_EQ(b.yearToDate(code, QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0'))), whole(p < 3 ? 150 : 170)) << p;
    EXPECT_TRUE(b.consistent());
}

TEST_F(ChartOfAccounts, EditAndCancelAskFirst)
{
    ASSERT_TRUE(chart().findKey({cash}));
    b.prompter.answers = {false};
    EXPECT_EQ(editAccount(*b.md), Outcome::Declined);
    EXPECT_EQ(chart().state(), DatasetState::Browse);

    ASSERT_EQ(editAccount(*b.md), Outcome::Done);
    chart().setValue(u"AccountName", QStringLiteral("Changed"));
    b.prompter.answers = {false};
    EXPECT_EQ(cancelAccount(*b.md), Outcome::Declined);
    EXPECT_EQ(chart().state(), DatasetState::Edit);
    EXPECT_EQ(cancelAccount(*b.md), Outcome::Done);
    EXPECT_EQ(chart().state(), DatasetState::Browse);
    EXPECT_EQ(chart().string(u"AccountName"), "Account 1000");
    EXPECT_EQ(b.prompter.shown, (QStringList{QStringLiteral("EditRecord"), QStringLiteral("EditRecord"),
                                             QStringLiteral("AbortRecord"), QStringLiteral("AbortRecord")}));
}

TEST_F(ChartOfAccounts, EachCommandNeedsItsRightAndAnAccountToWorkOn)
{
    b.session.currentUserId = QStringLiteral("CLERK");
    const QString before = b.snapshot();
    EXPECT_EQ(addAccount(*b.md), Outcome::Refused);
    ASSERT_TRUE(chart().findKey({cash}));
    EXPECT_EQ(editAccount(*b.md), Outcome::Refused);
    EXPECT_EQ(deleteAccount(*b.md), Outcome::Refused);
    EXPECT_EQ(b.prompter.shown, QStringList(3, QStringLiteral("NoRight")));
    EXPECT_EQ(chart().state(), DatasetState::Browse);
    EXPECT_EQ(b.snapshot(), before);

    b.session.currentUserId = QString::fromLatin1(SupervisorId);
    b.prompter.shown.clear();
    b.db().exec(QStringLiteral("DELETE FROM acchart"));
    chart().first();
    EXPECT_EQ(editAccount(*b.md), Outcome::Refused);
    EXPECT_EQ(deleteAccount(*b.md), Outcome::Refused);
    EXPECT_EQ(b.prompter.shown, QStringList(2, QStringLiteral("NoRecord")));
}
