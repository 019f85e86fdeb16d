// The maintenance commands are behind the Read right of their window's function: a user without
// it is refused with "NoRight" and the books stay as they were; granted the right, the command runs.
#include "maintenancebooks.h"

namespace {

class MaintenanceAccess : public MaintenanceBooks {};

TEST_F(MaintenanceAccess, EachCommandNeedsItsFunctionsRight)
{
    ASSERT_EQ(run({QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("clerk"), QStringLiteral("--password"),
                   QStringLiteral("pw")}).code, 0);
    const QString archive = dir.filePath(QStringLiteral("archive"));
    ASSERT_EQ(run({QStringLiteral("backup"), QStringLiteral("--to"), archive}).code, 0);
    const QStringList clerk{QStringLiteral("--user"), QStringLiteral("clerk"), QStringLiteral("--password"), QStringLiteral("pw")};
    struct Case {
        QStringList args;
        const char *function;
    };
    const Case cases[] = {
        {{QStringLiteral("backup"), QStringLiteral("--to"), dir.filePath(QStringLiteral("other"))}, "90000"},
        {{QStringLiteral("copy"), QStringLiteral("--to"), dir.filePath(QStringLiteral("other"))}, "90000"},
        {{QStringLiteral("restore"), QStringLiteral("--from"), archive}, "91000"},
        {{QStringLiteral("verify")}, "94000"},
        {{QStringLiteral("rebuild")}, "94000"},
        {{QStringLiteral("empty-transactions")}, "95000"},
        {{QStringLiteral("clear-all")}, "96000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const QString before = everyTable();
        const CliRun refused = runAs(clerk, c.args);
        EXPECT_EQ(refused.code, 1);
        EXPECT_TRUE(refused.err.startsWith(QStringLiteral("NoRight:"))) << refused.err.toStdString();
        EXPECT_EQ(everyTable(), before);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("other"))));
    }
    ASSERT_EQ(run({QStringLiteral("right"), QStringLiteral("grant"), QStringLiteral("clerk"), QStringLiteral("94000"),
                   QStringLiteral("read")}).code, 0);
    EXPECT_EQ(runAs(clerk, {QStringLiteral("verify")}).code, 0);
}

} // namespace
