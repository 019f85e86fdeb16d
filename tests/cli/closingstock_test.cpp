// The closing stock value from the command line: set, set again (only the difference moves),
// the same value (nothing moves), a batch line, and the refusals (no right, no such period, not
// an amount); the stored balances are read back and the ledger's invariants checked.
#include "shell/datafolder.h"
#include "store/database.h"
#include "support/clibooks.h"
#include "support/clirun.h"
#include "support/ledgerinvariants.h"
#include "support/qtprinters.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ClosingStockCommand : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString data = testBooksData(dir);

    QStringList books() const { return {QStringLiteral("--data"), data, QStringLiteral("--today"), QStringLiteral("2026-03-15")}; }
    CliRun run(const QStringList &args, const QByteArray &input = {})
    {
        return runCli(books() + supervisorLogon() + QStringList{QStringLiteral("--json")} + args, input);
    }
    CliRun setValue(const QString &period, const QString &value)
    {
        return run({QStringLiteral("closing-stock"), QStringLiteral("--period"), period, QStringLiteral("--value"), value});
    }

    // A year of monthly periods from January 2026 with the default chart: "1700" is the closing stock.
    void SetUp() override
    {
        const CliRun r = run({QStringLiteral("init"), QStringLiteral("--start-date"), QStringLiteral("2026-01-01"),
                              QStringLiteral("--default-chart")});
        ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    }

    // A stored figure of the closing stock account in whole units.
    qint64 stored(const char *field, const QString &period) const
    {
        const auto db = openTestBooks(data);
        SqlResult q = db->exec(QStringLiteral("SELECT %1 FROM ACBal WHERE AccountCode = '1700' AND Period = ?").arg(QLatin1String(field)),
                               {period});
        return q.next() ? q.value(0).toLongLong() / 10000 : -1;
    }
    ::testing::AssertionResult consistent() const
    {
        return ledgerIsConsistent(*openTestBooks(data), 12);
    }
};

TEST_F(ClosingStockCommand, OnlyTheDifferenceMoves)
{
    struct Case {
        const char *period, *value, *difference;
    };
    for (const Case &c : {Case{"06", "1000", "1000.0000"}, Case{"06", "1500", "500.0000"},
                          Case{"06", "1500.00", "0.0000"}, Case{"03", "200", "200.0000"}}) {
        const CliRun r = setValue(QString::fromLatin1(c.period), QString::fromLatin1(c.value));
        ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
        EXPECT_EQ(r.json().value(QStringLiteral("difference")).toString(), QString::fromLatin1(c.difference));
    }
    EXPECT_EQ(stored("CurrentBal", QStringLiteral("03")), 200);
    EXPECT_EQ(stored("CurrentBal", QStringLiteral("06")), 1500);
    EXPECT_EQ(stored("YTDBal", QStringLiteral("05")), 200);
    EXPECT_EQ(stored("YTDBal", QStringLiteral("06")), 1700);
    EXPECT_EQ(stored("YTDBal", QStringLiteral("12")), 1700);
    EXPECT_TRUE(consistent());
}

TEST_F(ClosingStockCommand, BatchLineWorksLikeTheCommand)
{
    const CliRun r = run({QStringLiteral("batch")}, R"({"op":"closing-stock","period":"12","value":"75.5"})");
    ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(r.json().value(QStringLiteral("difference")).toString(), QStringLiteral("75.5000"));
    EXPECT_EQ(stored("YTDBal", QStringLiteral("11")), 0);
}

TEST_F(ClosingStockCommand, RefusalsStoreNothing)
{
    ASSERT_EQ(run({QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("clerk"), QStringLiteral("--password"),
                   QStringLiteral("clerk1")})
                  .code,
              0);
    const CliRun clerk = runCli(books() + QStringList{QStringLiteral("--user"), QStringLiteral("clerk"), QStringLiteral("--password"),
                                                      QStringLiteral("clerk1"), QStringLiteral("--json"), QStringLiteral("closing-stock"),
                                                      QStringLiteral("--period"), QStringLiteral("06"), QStringLiteral("--value"),
                                                      QStringLiteral("10")});
    EXPECT_EQ(clerk.code, 1);
    EXPECT_EQ(clerk.json().value(QStringLiteral("error")).toString(), QStringLiteral("NoRight"));
    EXPECT_EQ(setValue(QStringLiteral("13"), QStringLiteral("10")).code, 2);
    EXPECT_EQ(setValue(QStringLiteral("06"), QStringLiteral("ten")).code, 2);
    EXPECT_EQ(stored("YTDBal", QStringLiteral("12")), 0);
}

} // namespace
