// The commands that rewrite whole tables, from the command line: audit repairs damaged books and
// prints and saves its log; both it and year-end are refused while another workstation has the
// books open.
#include "shell/workstationlock.h"
#include "support/clibooks.h"
#include "support/ledgerinvariants.h"
#include "support/qtprinters.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

namespace {

// Fixture with the default chart and two March vouchers: rent 1200 debit 8100 and credit 1000, and
// a sale 500 debit 1000 and credit 4000.
class WholeBooksCommands : public CliBooks {
protected:
    // A year of monthly periods from January 2026, the default chart and two vouchers in March.
    void SetUp() override
    {
        // --default-chart supplies the accounts the vouchers and the year-end check use: 1000,
        // 4000, 8100 and 3800.
        CliRun r = run({QStringLiteral("init"), QStringLiteral("--start-date"), QStringLiteral("2026-01-01"),
                        QStringLiteral("--default-chart")});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        r = batch(R"({"op":"voucher.add","kind":"transfer","date":"2026-03-05","lines":[{"account":"8100","dr":"1200.00"},{"account":"1000","cr":"1200.00"}]}
{"op":"voucher.add","kind":"transfer","date":"2026-03-06","lines":[{"account":"1000","dr":"500.00"},{"account":"4000","cr":"500.00"}]}
)");
        ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    }
};

} // namespace

TEST_F(WholeBooksCommands, AuditRepairsDamagedBooksAndSavesItsLog)
{
    {
        // The inner block ends this handle's life before the audit command runs.
        const auto db = books();
        // Damages the books in two ways: 8100's balance rows are set to zero and 4000's journal
        // row is deleted. The ASSERT confirms the books are inconsistent.
        db->exec(QStringLiteral("UPDATE ACBal SET CurrentBal = 0 WHERE AccountCode = '8100'"));
        db->exec(QStringLiteral("DELETE FROM Jnl WHERE AccountCode = '4000'"));
        ASSERT_FALSE(ledgerIsConsistent(*db, 12));
    }
    const QString logFile = dir.filePath(QStringLiteral("Auditor.Txt"));
    const CliRun r = run({QStringLiteral("--json"), QStringLiteral("audit"), QStringLiteral("--log"), logFile});
    ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    const QJsonObject repairs = r.json().value(QStringLiteral("repairs")).toObject();
    // One journal row is added back, for the single 4000 row deleted. At least one balance row is
    // corrected, for 8100.
    EXPECT_EQ(repairs.value(QStringLiteral("journal_rows_added")).toInt(), 1);
    EXPECT_GE(repairs.value(QStringLiteral("balance_rows_corrected")).toInt(), 1);
    EXPECT_TRUE(ledgerIsConsistent(*books(), 12));

    QFile saved(logFile);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(saved.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QStringList printed;
    for (const QJsonValue &v : r.json().value(QStringLiteral("log")).toArray())
        printed << v.toString();
    // The saved file holds the same lines as the JSON log; empty lines are dropped on both reads.
    EXPECT_EQ(lines, printed);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last(), QStringLiteral("Completed"));
    // Exactly one log line names account 4000, the one repair made to its journal.
    EXPECT_TRUE(lines.filter(QStringLiteral("4000")).size() == 1) << r.out.toStdString();

    // Sound books: nothing to repair, said in words.
    const CliRun again = run({QStringLiteral("audit"), QStringLiteral("--no-stock-journal")});
    // The repaired books are run again and the output says in words that nothing needed repair.
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains(QStringLiteral("Nothing needed repair."))) << again.out.toStdString();
}

TEST_F(WholeBooksCommands, RefusedWhileAnotherWorkstationHasTheBooksOpen)
{
    const auto otherBooks = books();
    // A second connection holds the workstation lock, as another workstation with the books open
    // would.
    WorkstationLock other(*otherBooks);
    ASSERT_TRUE(other.open());
    for (const QStringList &command : {QStringList{QStringLiteral("audit")},
                                       QStringList{QStringLiteral("year-end"), QStringLiteral("--end-date"), QStringLiteral("2026-12-31")}}) {
        const CliRun r = run(command);
        EXPECT_EQ(r.code, 1) << command.join(u' ').toStdString();
        // Both audit and year-end are refused with exit code 1 and an error beginning MoreUser.
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("MoreUser"))) << r.err.toStdString();
    }
}

TEST_F(WholeBooksCommands, YearEndClosesTheYearAndNamesTheCopyItKept)
{
    const QStringList yearEnd{QStringLiteral("--json"), QStringLiteral("year-end"), QStringLiteral("--end-date")};
    // 2026-03-05 is not accepted as an end date and is refused with NotEndDate.
    CliRun r = run(yearEnd + QStringList{QStringLiteral("2026-03-05")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("NotEndDate"))) << r.err.toStdString();
    // The supervisor logon with --assume-no declines the confirmation, so nothing is closed.
    r = runAs(supervisorLogon() + QStringList{QStringLiteral("--assume-no")}, yearEnd + QStringList{QStringLiteral("2026-12-31")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("Declined"))) << r.err.toStdString();

    r = run(yearEnd + QStringList{QStringLiteral("2026-12-31")});
    ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    const QJsonObject result = r.json();
    // Sales 500 less rent 1200 gives a net of -700.
    EXPECT_EQ(result.value(QStringLiteral("net_profit")).toString(), QStringLiteral("-700.0000")); // sales 500, rent 1200
    EXPECT_EQ(result.value(QStringLiteral("start_date")).toString(), QStringLiteral("2027-01-01"));
    const QString copy = result.value(QStringLiteral("safety_copy")).toString();
    // The safety copy's file name begins with yearend- and the closed year, and the file exists.
    EXPECT_TRUE(QFileInfo(copy).fileName().startsWith(QStringLiteral("yearend-2026-"))) << copy.toStdString();
    EXPECT_TRUE(QFileInfo::exists(copy));
    QStringList keys;
    for (const QJsonValue &m : result.value(QStringLiteral("messages")).toArray())
        keys << m.toObject().value(QStringLiteral("key")).toString();
    // The messages come in this order: the year-end notice, its confirmation and the completion.
    EXPECT_EQ(keys, (QStringList{QStringLiteral("YearEnd"), QStringLiteral("ConfirmYearEnd"), QStringLiteral("YearEndCompleted")}));

    const auto db = books();
    EXPECT_TRUE(ledgerIsConsistent(*db, 12));
    SqlResult opening = db->exec(QStringLiteral("SELECT Opening FROM acchart WHERE AccountCode = '3800'"));
    ASSERT_TRUE(opening.next());
    // 700 × 10000 stored units = 7000000, positive because the loss is carried to 3800's opening
    // as a debit.
    EXPECT_EQ(opening.value(0).toLongLong(), 7000000); // the loss of 700 is a debit
}
