/*
 * Runs each golden case through the command line on the given books, with a fixed today and the
 * supervisor logon, and compares standard output with a file in the source tree's
 * tests/reports/golden folder. When TAMRIK_REGENERATE_GOLDEN is set, the output is written to that
 * file instead and no comparison is made.
 */
#include "goldenfiles.h"

#include "support/clirun.h"
#include "support/qtprinters.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

void expectGolden(const char *file, const QString &output)
{
    const QDir goldenDir(QStringLiteral(TAMRIK_SOURCE_DATA_DIR "/../tests/reports/golden"));
    QFile golden(goldenDir.filePath(QString::fromLatin1(file)));
    if (qEnvironmentVariableIsSet("TAMRIK_REGENERATE_GOLDEN")) {
        ASSERT_TRUE(QDir().mkpath(goldenDir.path()));
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(golden.write(output.toUtf8()), output.toUtf8().size());
        return;
    }
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << file << " missing; run with TAMRIK_REGENERATE_GOLDEN=1 to make it";
    EXPECT_EQ(output, QString::fromUtf8(golden.readAll()));
}

} // namespace

void expectGoldenRuns(const QString &data, std::initializer_list<GoldenCase> cases)
{
    for (const GoldenCase &c : cases) {
        SCOPED_TRACE(c.file);
        const CliRun r = runCli(QStringList{"--data", data, "--today", "2026-03-15"} + supervisorLogon() + c.args);
        // A failed run stops the remaining cases, because ASSERT returns from this function.
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        expectGolden(c.file, r.out);
    }
}
