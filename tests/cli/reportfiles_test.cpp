// tamrik-cli report writing files, and the account detail report's defaults: a file that cannot
// be written whole fails with exit code 3, names the file and leaves no part of it; the account
// detail starts at the first period, so the opening balance is brought forward.
#include "support/clibooks.h"
#include "support/qtprinters.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Fixture whose books are built by four CLI commands. The bank's balance is 100 before the sale
// and 150 after it, and the account detail test reads both.
class ReportFiles : public CliBooks {
protected:
    // A bank account opened with 100 and a sale of 50 in February.
    void SetUp() override
    {
        // The commands run in this order because each needs what came before: the voucher's lines
        // name both accounts.
        for (const QStringList &args :
             {QStringList{"init", "--start-date", "2026-01-01"},
              QStringList{"account", "add", "1000", "--bank", "--name", "Bank", "--type", "15", "--opening", "100"},
              QStringList{"account", "add", "4000", "--name", "Sales", "--type", "50"},
              QStringList{"voucher", "add", "--kind", "transfer", "--date", "2026-02-10", "--lines",
                          R"([{"account":"1000","dr":"50"},{"account":"4000","cr":"50"}])"}}) {
            const CliRun r = run(args);
            // An ASSERT inside SetUp ends SetUp at the first failing command, so no later command
            // runs; the message names that command and what it printed on stderr.
            ASSERT_EQ(r.code, 0) << args.join(u' ').toStdString() << ": " << r.err.toStdString();
        }
    }
};

// A folder that takes no new files. Folder permissions do not stop the super user, who cannot
// add files to /proc either.
QString closedFolder(const QTemporaryDir &dir)
{
    // The folder is made inside the temporary directory, so it is removed with it.
    const QString folder = dir.filePath(QStringLiteral("closed"));
    QDir().mkpath(folder);
    // Read and execute for the owner only: the folder can be listed and entered, but no file can
    // be created in it.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    QFile probe(QDir(folder).filePath(QStringLiteral("probe")));
    // If the probe cannot be created, the permissions hold and the folder itself is the closed
    // folder.
    if (!probe.open(QIODevice::WriteOnly))
        return folder;
    // The probe was created, so the permissions did not stop this user. The probe is removed and
    // /proc is used instead.
    probe.remove();
    return QStringLiteral("/proc");
}

} // namespace

TEST_F(ReportFiles, AFileThatCannotBeWrittenWholeFailsWithExitThreeAndLeavesNothing)
{
    // Writes to the /dev/full device fail for lack of space. If it were a plain file, the writes
    // would succeed and every /dev/full case would fail for an unrelated reason.
    ASSERT_FALSE(QFileInfo(QStringLiteral("/dev/full")).isFile()) << "/dev/full has been replaced by a plain file";
    QTemporaryDir out;
    const QString closed = closedFolder(out);
    // Three kinds of failure are covered. On /dev/full the file opens but its writes fail. In the
    // closed folder the file cannot be created. In a missing subfolder the path has no directory.
    const struct {
        QString path;
        const char *format;
    } cases[] = {
        {QStringLiteral("/dev/full"), "csv"},
        {QStringLiteral("/dev/full"), "xlsx"},
        {QStringLiteral("/dev/full"), "wk1"},
        {QStringLiteral("/dev/full"), "pdf"},
        {closed + QStringLiteral("/TB.csv"), "csv"},
        {closed + QStringLiteral("/TB.xlsx"), "xlsx"},
        {closed + QStringLiteral("/TB.pdf"), "pdf"},
        {out.filePath(QStringLiteral("missing/TB.txt")), "txt"},
    };
    for (const auto &c : cases) {
        // Tags each failure with the path and format of its case, because all cases share these
        // EXPECT lines.
        SCOPED_TRACE(c.path.toStdString() + " " + c.format);
        const CliRun r = run({"report", "trial-balance", "--format", QString::fromLatin1(c.format), "--out", c.path});
        EXPECT_EQ(r.code, 3) << r.out.toStdString();
        // The message must begin with "FileError: Cannot write " followed by the exact path given
        // to --out.
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("FileError: Cannot write ") + c.path)) << r.err.toStdString();
        // Nothing of the report is printed to stdout in place of the file.
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        // Device paths always exist, so the no-leftover check applies only to ordinary paths.
        if (!c.path.startsWith(QLatin1String("/dev/"))) {
            EXPECT_FALSE(QFileInfo::exists(c.path));
        }
    }
    // Gives back write permission so that QTemporaryDir can delete the closed folder when it is
    // destroyed.
    QFile::setPermissions(closed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(ReportFiles, AFileWrittenAgainReplacesTheOldOneWhole)
{
    // The old file of 100000 bytes is longer than the report. A write that did not truncate it
    // would leave trailing 'x' bytes.
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("TB.csv"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100000, 'x'));
    old.close();
    const CliRun r = run({"report", "trial-balance", "--format", "csv", "--out", path});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The same QFile, reopened by path after the command, reads whatever file now stands at that
    // path.
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray bytes = old.readAll();
    // The replacement begins with the UTF-8 byte order mark and then the CSV header.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF" "Account Code,"));
    EXPECT_FALSE(bytes.contains('x'));
    // Only TB.csv remains, so no temporary or backup file is left beside it.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{"TB.csv"});
}

TEST_F(ReportFiles, AccountDetailStartsAtTheFirstPeriodWithTheOpeningBalance)
{
    // With --json, the report comes back as a JSON object with a range and rows, not as CSV text.
    const CliRun r = run({"--json", "report", "account-detail", "--format", "csv"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject result = r.json();
    // With no period given, the range covers periods 01 to 12.
    EXPECT_EQ(result.value("range").toString(), "All accounts; 01 - 12");
    const QJsonArray rows = result.value("rows").toArray();
    ASSERT_GE(rows.size(), 2);
    const QJsonObject bank = rows[0].toObject();
    EXPECT_EQ(bank.value("kind").toString(), "heading");
    EXPECT_EQ(bank.value("cells").toObject().value("AccountCode").toString(), "1000");
    // The heading row carries the opening balance of 100 brought forward, in JSON's four decimal
    // places.
    EXPECT_EQ(bank.value("cells").toObject().value("Balance").toString(), "100.0000");
    // The next row adds February's sale: 100 + 50 debit = 150.
    EXPECT_EQ(rows[1].toObject().value("cells").toObject().value("Balance").toString(), "150.0000");

    // Without --json the CSV alone is printed.
    const CliRun csv = run({"report", "account-detail", "--format", "csv"});
    ASSERT_EQ(csv.code, 0) << csv.err.toStdString();
    // In the CSV, the heading line has the code, the name, five empty fields and the balance with
    // two decimals.
    EXPECT_TRUE(csv.out.contains(QStringLiteral("1000,Bank,,,,,,100.00"))) << csv.out.toStdString();
}
