// The books are not for every user of the machine: what opening a data folder makes (folders,
// the database with its WAL and shared-memory files, the lock file, the copy kept before an
// upgrade) is open to the owner and group only, even under a umask that would give all.
#include "shell/datafolder.h"
#include "store/database.h"
#include "store/session.h"
#include "support/scriptedprompter.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The permission bits of a file or folder, as ls shows them in octal.
int modeOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}

class PrivateBooks : public ::testing::Test {
protected:
    void SetUp() override { m_umask = ::umask(0); } // a umask that takes nothing away
    void TearDown() override { ::umask(m_umask); }

    QTemporaryDir dir;
    Session session;
    ScriptedPrompter prompter;

private:
    mode_t m_umask = 022;
};

} // namespace

TEST_F(PrivateBooks, NewBooksAreTheOwnersAndGroupsOnly)
{
    const QString company = dir.filePath(QStringLiteral("company"));
    const QString folder = QDir(company).filePath(QStringLiteral("books"));
    OpenedBooks books = openDataFolder(folder, session, prompter);
    books.db->exec(QStringLiteral("INSERT INTO currency (CurCode) VALUES ('HKD')")); // the WAL is written

    struct Case {
        QString path;
        int mode;
    } const cases[] = {
        {company, 0770}, // a missing parent is made the same way
        {folder, 0770},
        {QDir(folder).filePath(QStringLiteral("tamrik.sqlite")), 0660},
        {QDir(folder).filePath(QStringLiteral("tamrik.sqlite-wal")), 0660},
        {QDir(folder).filePath(QStringLiteral("tamrik.sqlite-shm")), 0660},
        {QDir(folder).filePath(QStringLiteral("NUser.lock")), 0660},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(modeOf(c.path), c.mode);
    }
    EXPECT_EQ(modeOf(dir.path()), 0700); // a folder that was there keeps what it had
}

TEST_F(PrivateBooks, CopyBeforeAnUpgradeIsAsPrivateAsTheBooks)
{
    {
        auto db = Database::openFolder(dir.path(), loadTableDefinitions());
        db->exec(QStringLiteral("CREATE TABLE period (_rid INTEGER PRIMARY KEY AUTOINCREMENT, Period TEXT)"));
    }
    OpenedBooks books = openDataFolder(dir.path(), session, prompter);
    ASSERT_FALSE(books.upgrade.backupFile.isEmpty());
    EXPECT_EQ(modeOf(books.upgrade.backupFile), 0660);
    EXPECT_EQ(modeOf(QFileInfo(books.upgrade.backupFile).path()), 0770);
}
