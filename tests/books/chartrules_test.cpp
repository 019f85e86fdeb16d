// Chart of accounts rules: a new account's balance rows, and the opening balance kept in step
// with the opening row, every period's year to date and the running balance.
#include "support/postingbooks.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

namespace {

const QString account = QStringLiteral("1500");

int balanceRows(PostingBooks &b)
{
    SqlResult q = b.db().exec(QStringLiteral("SELECT COUNT(*) FROM ACBal WHERE AccountCode = ?"), {account});
    // A query that yields no row gives -1, which can never equal an expected count.
    return q.next() ? q.value(0).toInt() : -1;
}

QString period(int p)
{
    // Periods are two-digit, zero-padded codes: 3 becomes "03".
    return QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0'));
}

// Debit 20 to the account in period "03" against sales, saved.
void postTwentyInMarch(PostingBooks &b)
{
    // Items are appended and posted while the header is still being appended, and the header's
    // post saves the whole voucher. The two lines net to zero: Dr 20 on the account and Dr -20, a
    // credit, on sales.
    Dataset &gl = b.md->taGl(), &items = b.md->taGLItem();
    gl.append();
    gl.setValue(u"VoucherNo", "GV1");
    gl.setValue(u"VoucherDate", QDate(2026, 3, 1));
    gl.setValue(u"Period", "03");
    for (const auto &[code, dr] : {std::pair{account, whole(20)}, std::pair{QString::fromLatin1(PostingBooks::Sales), whole(-20)}}) {
        items.append();
        items.setValue(u"AccountCode", code);
        items.setMoney(u"Dr", dr);
        items.post();
    }
    gl.post();
}

void changeOpening(PostingBooks &b, std::initializer_list<Money> typed)
{
    // The account must already be in the chart. Opening is set once per typed value within a
    // single edit, and only the post saves the result.
    Dataset &chart = b.md->taACChart();
    ASSERT_TRUE(chart.findKey({account}));
    chart.edit();
    for (Money m : typed)
        chart.setMoney(u"Opening", m);
    chart.post();
}

} // namespace

TEST(ChartRulesTest, ANewAccountGetsAnOpeningRowAndOneRowPerPeriod)
{
    // With 12 or 13 periods, a new account gets one "00" opening row plus one row per period, so
    // 13 or 14 rows.
    for (int periods : {12, 13}) {
        SCOPED_TRACE(periods);
        PostingBooks b(periods);
        b.addAccount(account, QStringLiteral("15"), whole(100));
        EXPECT_EQ(balanceRows(b), periods + 1);
        // The opening of 100 is the movement of period "00" and is carried as the year to date
        // through every later period, each with no movement.
        EXPECT_EQ(b.movement(account, "00"), whole(100));
        EXPECT_EQ(b.yearToDate(account, "00"), whole(100));
        for (int p = 1; p <= periods; ++p) {
            EXPECT_EQ(b.movement(account, period(p)), Money());
            EXPECT_EQ(b.yearToDate(account, period(p)), whole(100));
        }
        EXPECT_EQ(b.runningBalance(account), whole(100));
        EXPECT_EQ(b.books.stored("acchart", "ModifiedBy", "AccountCode", account).toString(), "TESTER");
        EXPECT_TRUE(b.consistent());
    }
}

TEST(ChartRulesTest, RaisingTheOpeningMovesTheOpeningRowEveryYearToDateAndTheRunningBalance)
{
    struct Case {
        const char *name;
        std::initializer_list<Money> typed; // the opening as typed during one edit
    };
    // Typing 120, then 90, then 150 must end as if 150 had been typed once. The change is measured
    // from the saved 100, not summed over each value typed.
    const Case cases[] = {
        {"typed once", {whole(150)}},
        {"typed over several times", {whole(120), whole(90), whole(150)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PostingBooks b;
        b.addAccount(account, QStringLiteral("15"), whole(100));
        postTwentyInMarch(b);
        changeOpening(b, c.typed);

        // Raising the opening by 50 moves the "00" row and every year to date. Periods before "03"
        // show 150, and from "03" on they show 150 + 20 = 170, while March's own movement stays
        // 20.
        EXPECT_EQ(b.movement(account, "00"), whole(150));
        EXPECT_EQ(b.yearToDate(account, "00"), whole(150));
        EXPECT_EQ(b.yearToDate(account, "02"), whole(150));
        for (int p = 3; p <= 12; ++p)
            EXPECT_EQ(b.yearToDate(account, period(p)), whole(170)) << p;
        EXPECT_EQ(b.movement(account, "03"), whole(20));
        EXPECT_EQ(b.runningBalance(account), whole(170));
        EXPECT_TRUE(b.consistent());
    }
}

TEST(ChartRulesTest, DeletingAnAccountDeletesItsBalanceRows)
{
    PostingBooks b;
    b.addAccount(account, QStringLiteral("15"));
    ASSERT_TRUE(b.md->taACChart().findKey({account}));
    // Removing the chart record also removes this account's balance rows; another account's
    // opening row, cash "00", remains.
    b.md->taACChart().remove();
    EXPECT_EQ(balanceRows(b), 0);
    EXPECT_TRUE(b.hasBalanceRow(QString::fromLatin1(PostingBooks::Cash), "00"));
}

TEST(ChartRulesTest, AddingACodeAlreadyInTheChartLeavesThatAccountsBalancesAlone)
{
    PostingBooks b;
    b.addAccount(account, QStringLiteral("15"), whole(100));
    postTwentyInMarch(b);
    const QString before = b.snapshot();
    // The duplicate code throws DbError. The chart is then cancelled out of its pending append
    // before the snapshot of the whole books is compared.
    EXPECT_THROW(b.addAccount(account, QStringLiteral("15"), whole(5)), DbError);
    b.md->taACChart().cancel();
    EXPECT_EQ(b.snapshot(), before);
}
