// tamrik-cli report on a fixed company, compared with the expected files in golden/.
#include "goldenfiles.h"
#include "reportbooks.h"
#include "shell/datafolder.h"
#include "store/database.h"
#include "support/clirun.h"
#include "support/qtprinters.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The fixture builds one set of books per suite, in a temporary folder that all three tests share.
// Users and rights added by one test therefore stay in the folder for any test that runs after it
// in the same run.
class GoldenReports : public ::testing::Test {
protected:
    // The company is created through the command line with twelve periods from 1 January 2026 in
    // HKD. The same folder is then opened directly so ReportBooks can book the quarter's trading
    // and the parties into it.
    static void SetUpTestSuite()
    {
        // The folder is held by pointer so it lives for the whole suite. TearDownTestSuite deletes
        // it, and that removes the folder and everything the tests wrote there.
        dir = new QTemporaryDir;
        data = dir->filePath(QStringLiteral("books"));
        const CliRun init = runCli(QStringList{"--data", data} + supervisorLogon()
                                   + QStringList{"init", "--start-date", "2026-01-01", "--periods", "12", "--company",
                                                 "Tamrik Trading Ltd", "--currency", "HKD"});
        ASSERT_EQ(init.code, 0) << init.err.toStdString();
        // The database handle is local, so it closes when set-up returns, and every test then
        // reaches the books only through runCli.
        auto db = Database::openFolder(data, loadTableDefinitions());
        ReportBooks books(*db);
        bookTradingQuarter(books);
        bookParties(books);
    }
    static void TearDownTestSuite() { delete dir; }

    // These members are static so that every test in the suite sees the folder built once in
    // SetUpTestSuite.
    static QTemporaryDir *dir;
    static QString data;
};

QTemporaryDir *GoldenReports::dir = nullptr;
QString GoldenReports::data;

} // namespace

// Each entry pairs a golden file with the arguments that print it. expectGoldenRuns puts --data,
// --today 2026-03-15 and the supervisor logon in front of them. Some cases use unusual input on
// purpose: account-detail gets its account bounds the wrong way round, one trial balance has no
// --period, and --lang comes before the command. The second cheque has a free-text payee and no
// --date, so it takes the fixed today.
TEST_F(GoldenReports, ReportsPrintAsTheyDidWhenLastReviewed)
{
    expectGoldenRuns(data, {
        {"chart-list.csv", {"report", "chart-list", "--format", "csv"}},
        {"trial-balance.csv", {"report", "trial-balance", "--period", "03", "--format", "csv"}},
        {"trial-balance.txt", {"report", "trial-balance", "--format", "txt"}},
        {"trial-balance-big5.txt", {"--lang", "big5", "report", "trial-balance", "--format", "txt"}},
        {"profit-and-loss.txt", {"report", "profit-and-loss", "--period", "02", "--format", "txt"}},
        {"balance-sheet.txt", {"report", "balance-sheet", "--period", "03", "--format", "txt"}},
        {"daily-transactions.csv", {"report", "daily-transactions", "--from-date", "2026-01-01", "--to-date", "2026-01-31",
                                    "--format", "csv"}},
        {"account-detail.txt", {"report", "account-detail", "--from-account", "1200", "--to-account", "1000",
                                "--from-period", "02", "--format", "txt"}},
        {"account-detail-defaults.txt", {"report", "account-detail", "--format", "txt"}},
        {"customer-list.csv", {"report", "customer-list", "--format", "csv"}},
        {"customer-list-range.txt", {"report", "customer-list", "--from-customer", "C002", "--format", "txt"}},
        {"customer-labels.csv", {"report", "customer-labels", "--to-customer", "C002", "--format", "csv"}},
        {"vendor-list-gb.txt", {"--lang", "gb", "report", "vendor-list", "--format", "txt"}},
        {"cheque.txt", {"cheque", "--amount", "1234.56", "--customer", "C002", "--date", "2026-03-31"}},
        {"cheque-big5.txt", {"--lang", "big5", "cheque", "--amount", "20.05", "--payee", "Macau Supplies"}},
    });
}

TEST_F(GoldenReports, TheResultCarriesTheModelAndTheRightsGateGuardsEachReport)
{
    // With --json the command prints one JSON object instead of the report, and money arrives as
    // text with four decimals, such as TempCr "50975.0000".
    const CliRun json = runCli(QStringList{"--data", data, "--json"} + supervisorLogon()
                               + QStringList{"report", "trial-balance", "--period", "03"});
    ASSERT_EQ(json.code, 0) << json.err.toStdString();
    const QJsonObject o = json.json();
    EXPECT_EQ(o.value("op").toString(), "report");
    EXPECT_EQ(o.value("title").toString(), "Trial Balance");
    EXPECT_EQ(o.value("totals").toObject().value("TempCr").toString(), "50975.0000");

    // A criterion the report does not take is a usage error and exits with 2. That keeps it apart
    // from a refused right, which exits with 1 below.
    const CliRun wrongCriterion = runCli(QStringList{"--data", data} + supervisorLogon()
                                         + QStringList{"report", "trial-balance", "--from-date", "2026-01-01"});
    EXPECT_EQ(wrongCriterion.code, 2);
    EXPECT_TRUE(wrongCriterion.err.startsWith("BadUsage: trial-balance does not take --from-date"));

    // The clerk gets a single right, and it is enough for trial-balance but not for balance-sheet.
    // So each report is checked against its own right, not against one right for all reports.
    ASSERT_EQ(runCli(QStringList{"--data", data} + supervisorLogon() + QStringList{"user", "add", "clerk", "--password", "pw"}).code, 0);
    ASSERT_EQ(runCli(QStringList{"--data", data} + supervisorLogon()
                     + QStringList{"right", "grant", "clerk", "33000", "read"})
                  .code,
              0);
    // The clerk logs on with its own name and password in place of supervisorLogon.
    const QStringList clerk{"--data", data, "--user", "clerk", "--password", "pw"};
    EXPECT_EQ(runCli(clerk + QStringList{"report", "trial-balance", "--format", "csv"}).code, 0);
    const CliRun refused = runCli(clerk + QStringList{"report", "balance-sheet"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.startsWith("NoRight:")) << refused.err.toStdString();
}

TEST_F(GoldenReports, TheChequeCommandWritesItsItemsAndRefusesWhatItCannotPrint)
{
    // --today fixes the date, so a cheque without --date is dated 2026-03-15.
    const QStringList logon = QStringList{"--data", data, "--today", "2026-03-15"} + supervisorLogon();
    // The payee name comes from vendor V001, and --words chinese writes the amount in Chinese
    // numerals.
    const CliRun json = runCli(QStringList{"--json"} + logon + QStringList{"cheque", "--amount", "1000000", "--vendor", "V001",
                                                                           "--words", "chinese"});
    ASSERT_EQ(json.code, 0) << json.err.toStdString();
    const QJsonObject o = json.json();
    EXPECT_EQ(o.value("payee").toString(), "Guangzhou Textiles");
    EXPECT_EQ(o.value("words").toString(), QStringLiteral("壹 百 萬 元正"));
    EXPECT_EQ(o.value("amount").toString(), "1000000.0000");
    EXPECT_EQ(o.value("date").toString(), "2026-03-15");
    // Without --bearer the bearer item is nine asterisks. With --bearer, in the second run, it is
    // empty.
    EXPECT_EQ(o.value("bearer").toString(), "*********");

    // The output file is kept in the suite's temporary folder, outside the books, so it is removed
    // with the folder.
    const QString file = dir->filePath(QStringLiteral("cheque.json"));
    ASSERT_EQ(runCli(logon + QStringList{"cheque", "--amount", "10", "--bearer", "--format", "json", "--out", file}).code, 0);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QJsonObject items = QJsonDocument::fromJson(written.readAll()).object();
    // The English words are upper case, with two spaces before ONLY.
    EXPECT_EQ(items.value("words").toString(), "TEN DOLLARS  ONLY");
    EXPECT_EQ(items.value("bearer").toString(), "");

    // Amounts that cannot be written in words exit with 1, and malformed requests exit with 2.
    // Only the start of each message is compared, so the Chinese case checks just the shared
    // prefix.
    const struct {
        QStringList args;
        int code;
        const char *error;
    } refused[] = {
        {{"cheque", "--amount", "1000000000"}, 1, "AmountInWords: Can't express more than 999,999,999 in words"},
        {{"cheque", "--amount", "1000000000", "--words", "chinese"}, 1, "AmountInWords: Can't express more than"},
        {{"cheque", "--amount", "ten"}, 2, "BadUsage: ten is not a number that can be recognised!"},
        {{"cheque", "--amount", "10", "--payee", "X", "--customer", "C001"}, 2, "BadUsage: Give the payee once"},
        {{"cheque", "--amount", "10", "--customer", "C999"}, 2, "BadUsage: No customer \"C999\""},
        {{"cheque", "--amount", "10", "--format", "pdf"}, 2, "BadUsage: --format pdf needs --out FILE"},
    };
    for (const auto &r : refused) {
        const CliRun run = runCli(logon + r.args);
        EXPECT_EQ(run.code, r.code) << r.args.join(u' ').toStdString();
        EXPECT_TRUE(run.err.startsWith(QString::fromUtf8(r.error))) << run.err.toStdString();
    }

    // The cashier starts with no rights and is refused the cheque. After the grant the cheque
    // prints, but customer-list is still refused, so the right that opens the cheque does not open
    // the lists.
    ASSERT_EQ(runCli(logon + QStringList{"user", "add", "cashier", "--password", "pw"}).code, 0);
    const QStringList cashier{"--data", data, "--user", "cashier", "--password", "pw"};
    const CliRun noRight = runCli(cashier + QStringList{"cheque", "--amount", "10"});
    EXPECT_EQ(noRight.code, 1);
    EXPECT_TRUE(noRight.err.startsWith("NoRight:")) << noRight.err.toStdString();
    ASSERT_EQ(runCli(logon + QStringList{"right", "grant", "cashier", "88000", "read"}).code, 0);
    EXPECT_EQ(runCli(cashier + QStringList{"cheque", "--amount", "10"}).code, 0);
    EXPECT_EQ(runCli(cashier + QStringList{"report", "customer-list"}).code, 1) << "the lists have rights of their own";
}
