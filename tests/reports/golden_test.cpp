// tamrik-cli report on a fixed company, compared with the expected files in golden/. After a
// deliberate change of a report, regenerate them and review the difference:
//     TAMRIK_REGENERATE_GOLDEN=1 build/bin/test_reports --gtest_filter='Golden*'
#include "reportbooks.h"
#include "shell/datafolder.h"
#include "store/database.h"
#include "support/clirun.h"
#include "support/qtprinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QDir goldenDir(QStringLiteral(TAMRIK_SOURCE_DATA_DIR "/../tests/reports/golden"));

struct GoldenCase {
    const char *file;
    QStringList args;
};

class GoldenReports : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        data = dir->filePath(QStringLiteral("books"));
        const CliRun init = runCli(QStringList{"--data", data} + supervisorLogon()
                                   + QStringList{"init", "--start-date", "2026-01-01", "--periods", "12", "--company",
                                                 "Tamrik Trading Ltd", "--currency", "HKD"});
        ASSERT_EQ(init.code, 0) << init.err.toStdString();
        auto db = Database::openFolder(data, loadTableDefinitions());
        ReportBooks books(*db);
        bookTradingQuarter(books);
    }
    static void TearDownTestSuite() { delete dir; }

    static QTemporaryDir *dir;
    static QString data;
};

QTemporaryDir *GoldenReports::dir = nullptr;
QString GoldenReports::data;

} // namespace

TEST_F(GoldenReports, ReportsPrintAsTheyDidWhenLastReviewed)
{
    const GoldenCase cases[] = {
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
    };
    const bool regenerate = qEnvironmentVariableIsSet("TAMRIK_REGENERATE_GOLDEN");
    for (const GoldenCase &c : cases) {
        SCOPED_TRACE(c.file);
        const CliRun r = runCli(QStringList{"--data", data, "--today", "2026-03-15"} + supervisorLogon() + c.args);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        QFile golden(goldenDir.filePath(QString::fromLatin1(c.file)));
        if (regenerate) {
            ASSERT_TRUE(QDir().mkpath(goldenDir.path()));
            ASSERT_TRUE(golden.open(QIODevice::WriteOnly | QIODevice::Truncate));
            golden.write(r.out.toUtf8());
            continue;
        }
        ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << "missing; run with TAMRIK_REGENERATE_GOLDEN=1 to make it";
        EXPECT_EQ(r.out, QString::fromUtf8(golden.readAll()));
    }
}

TEST_F(GoldenReports, TheResultCarriesTheModelAndTheRightsGateGuardsEachReport)
{
    const CliRun json = runCli(QStringList{"--data", data, "--json"} + supervisorLogon()
                               + QStringList{"report", "trial-balance", "--period", "03"});
    ASSERT_EQ(json.code, 0) << json.err.toStdString();
    const QJsonObject o = json.json();
    EXPECT_EQ(o.value("op").toString(), "report");
    EXPECT_EQ(o.value("title").toString(), "Trial Balance");
    EXPECT_EQ(o.value("totals").toObject().value("TempCr").toString(), "50975.0000");

    const CliRun wrongCriterion = runCli(QStringList{"--data", data} + supervisorLogon()
                                         + QStringList{"report", "trial-balance", "--from-date", "2026-01-01"});
    EXPECT_EQ(wrongCriterion.code, 2);
    EXPECT_TRUE(wrongCriterion.err.startsWith("BadUsage: trial-balance does not take --from-date"));

    ASSERT_EQ(runCli(QStringList{"--data", data} + supervisorLogon() + QStringList{"user", "add", "clerk", "--password", "pw"}).code, 0);
    ASSERT_EQ(runCli(QStringList{"--data", data} + supervisorLogon()
                     + QStringList{"right", "grant", "clerk", "33000", "read"})
                  .code,
              0);
    const QStringList clerk{"--data", data, "--user", "clerk", "--password", "pw"};
    EXPECT_EQ(runCli(clerk + QStringList{"report", "trial-balance", "--format", "csv"}).code, 0);
    const CliRun refused = runCli(clerk + QStringList{"report", "balance-sheet"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.startsWith("NoRight:")) << refused.err.toStdString();
}
