// Several workstations posting to the same books at once: every voucher is stored whole, the
// balances are the sum of the vouchers and no voucher number is handed out twice. A workstation
// killed in the middle of a voucher's write leaves nothing of it behind. The same on SQLite (the
// books file's lock) and on PostgreSQL (the server's).
#include "support/clibooks.h"
#include "support/ledgerinvariants.h"
#include "support/qtprinters.h"

#include <QDeadlineTimer>
#include <QSet>
#include <QThread>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int VouchersEach = 12;

class Workstations : public CliBooks {
protected:
    void SetUp() override
    {
        const CliRun r = batch(R"({"op":"init","start_date":"2026-01-01"}
{"op":"account.add","code":"1000","name":"Cash","type":"15","bank":true}
{"op":"account.add","code":"1020","name":"Bank","type":"15","bank":true}
{"op":"account.add","code":"4000","name":"Sales","type":"50"}
{"op":"account.add","code":"8100","name":"Rent","type":"80"}
)");
        ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    }

    // The vouchers of one workstation, numbered by the counter: the same four accounts each time,
    // taken in a different order by odd and even workstations, over three periods whose balance
    // rows do not exist yet.
    static QByteArray vouchersOf(int workstation)
    {
        QByteArray lines;
        for (int i = 0; i < VouchersEach; ++i) {
            const int sale = 100 * (workstation + 1) + i, rent = 10 * (workstation + 1) + i;
            const QString sales = QStringLiteral(R"({"account":"1000","dr":"%1"},{"account":"4000","cr":"%1"})").arg(sale);
            const QString rents = QStringLiteral(R"({"account":"8100","dr":"%1"},{"account":"1020","cr":"%1"})").arg(rent);
            lines += QStringLiteral(R"({"op":"voucher.add","kind":"transfer","date":"2026-0%1-15","lines":[%2,%3]})")
                         .arg(1 + i % 3)
                         .arg(workstation % 2 ? rents : sales, workstation % 2 ? sales : rents)
                         .toUtf8() +
                     '\n';
        }
        return lines;
    }
    static qint64 salesOf(int workstations)
    {
        qint64 total = 0;
        for (int w = 0; w < workstations; ++w)
            for (int i = 0; i < VouchersEach; ++i)
                total += 100 * (w + 1) + i;
        return total;
    }

    QStringList column(const QString &sql) const
    {
        const auto db = books();
        SqlResult q = db->exec(sql);
        QStringList values;
        while (q.next())
            values << q.value(0).toString();
        return values;
    }
    qint64 balance(const QString &account) const
    {
        const auto db = books();
        SqlResult q = db->exec(QStringLiteral("SELECT CurrentBal FROM acchart WHERE AccountCode = ?"), {account});
        return q.next() ? q.value(0).toLongLong() / 10000 : -1;
    }
};

class AtOnce : public Workstations, public ::testing::WithParamInterface<int> {};

TEST_P(AtOnce, EveryVoucherIsStoredWholeOnceWithItsOwnNumber)
{
    const int workstations = GetParam();
    std::vector<CliProcess> running;
    for (int w = 0; w < workstations; ++w)
        running.emplace_back(QStringList{QStringLiteral("--data"), data, QStringLiteral("--today"), QStringLiteral("2026-03-15")} +
                                 supervisorLogon() + QStringList{QStringLiteral("batch")},
                             vouchersOf(w));
    QStringList handedOut;
    for (CliProcess &p : running) {
        const CliRun r = p.finish();
        ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
        for (int line = 0; line < VouchersEach; ++line)
            handedOut << r.json(line).value(QStringLiteral("no")).toString();
    }

    const int vouchers = workstations * VouchersEach;
    EXPECT_EQ(QSet<QString>(handedOut.begin(), handedOut.end()).size(), vouchers) << handedOut.join(u' ').toStdString();
    const QStringList stored = column(QStringLiteral("SELECT VoucherNo FROM gl ORDER BY VoucherNo"));
    handedOut.sort();
    EXPECT_EQ(stored, handedOut);
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM glitem")), QStringList{QString::number(vouchers * 4)});
    const qint64 sales = salesOf(workstations);
    EXPECT_EQ(balance(QStringLiteral("1000")), sales);
    EXPECT_EQ(balance(QStringLiteral("4000")), -sales);
    EXPECT_TRUE(ledgerIsConsistent(*books(), 12));
}

INSTANTIATE_TEST_SUITE_P(Workstations, AtOnce, ::testing::Values(2, 4),
                         [](const ::testing::TestParamInfo<int> &info) { return std::to_string(info.param) + "Workstations"; });

// The killed workstation is held inside its write by another that keeps the sales account's chart
// row locked: a server's row lock, so on PostgreSQL only.
TEST_F(Workstations, AVoucherKilledInItsWriteLeavesNothing)
{
    if (!Database::isServerUrl(data))
        GTEST_SKIP() << "holding a write half-way needs a row lock of a server: SQLite writes whole books at once";
    const auto holder = books();
    holder->exec(QStringLiteral("BEGIN"));
    holder->exec(QStringLiteral("SELECT 1 FROM acchart WHERE AccountCode = ? FOR UPDATE"), {QStringLiteral("4000")});
    CliProcess killed(QStringList{QStringLiteral("--data"), data, QStringLiteral("--today"), QStringLiteral("2026-03-15")} +
                          supervisorLogon() + QStringList{QStringLiteral("batch")},
                      vouchersOf(0).left(vouchersOf(0).indexOf('\n') + 1));
    // Waits until the voucher's write stands at the chart row, its other rows written (watched
    // from outside the holder's transaction, whose view of the server stands still).
    const auto watcher = books();
    const auto waiting = [&] {
        SqlResult q = watcher->exec(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
                                                  "AND wait_event IN ('transactionid', 'tuple')"));
        return q.next() && q.value(0).toInt() == 1;
    };
    for (QDeadlineTimer deadline(8000); !waiting() && !deadline.hasExpired();)
        QThread::msleep(20);
    ASSERT_TRUE(waiting()) << "the voucher never reached the locked chart row";
    killed.kill();
    holder->exec(QStringLiteral("ROLLBACK"));

    for (const char *rows : {"gl", "glitem", "Jnl", "ACBal WHERE CurrentBal <> 0 OR YTDBal <> 0", "acchart WHERE CurrentBal <> 0"})
        EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(rows))), QStringList{QStringLiteral("0")})
            << rows;
    // The number it had taken is free again, and the next voucher goes through.
    const CliRun next = batch(vouchersOf(1).left(vouchersOf(1).indexOf('\n') + 1));
    ASSERT_EQ(next.code, 0) << next.err.toStdString();
    EXPECT_EQ(next.json().value(QStringLiteral("no")).toString(), QStringLiteral("GV00001"));
    EXPECT_TRUE(ledgerIsConsistent(*books(), 12));
}

} // namespace
