// A data folder whose connection file names a PostgreSQL address opens the books on that server,
// as the address itself does: the schema filled on first use, this workstation's share taken, and
// the books refused while another workstation holds them alone. A connection file that does not
// hold exactly one address is refused with its name, not taken for a folder of books.
#include "shell/datafolder.h"
#include "shell/workstationlock.h"
#include "store/database.h"
#include "store/session.h"
#include "support/pgcluster.h"
#include "support/qtprinters.h"
#include "support/scriptedprompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ServerBooks : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Session session;
    ScriptedPrompter prompter;

    void SetUp() override
    {
        if (PgCluster::binFolder().isEmpty())
            GTEST_SKIP() << "PostgreSQL server binaries are not installed";
    }

    void writeConnectionFile(const QByteArray &text) const
    {
        QFile file(QDir(dir.path()).filePath(QString::fromLatin1(ServerConnectionFile)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(text), text.size());
    }
};

} // namespace

TEST_F(ServerBooks, AConnectionFileOpensTheBooksItNamesAndTakesTheWorkstationsShare)
{
    const QString address = PgCluster::shared().freshSchemaUrl();
    writeConnectionFile("# the books of the office\n\n" + address.toUtf8() + "\n");

    OpenedBooks books = openDataFolder(dir.path(), session, prompter);
    EXPECT_TRUE(books.db->onServer());
    EXPECT_EQ(books.upgrade.reason, UpgradeOutcome::Reason::NewFolder);
    EXPECT_EQ(session.dataFolderPath, books.db->location());
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("tamrik.sqlite"))));
    ASSERT_TRUE(books.lock);
    EXPECT_TRUE(books.lock->tryExclusive());
    books.lock->releaseExclusive();

    // The address given directly reaches the same books: a second workstation.
    OpenedBooks second = openDataFolder(address, session, prompter);
    EXPECT_FALSE(books.lock->tryExclusive());
    second = OpenedBooks();

    // Held alone, the books are refused to another workstation, through the file or the address.
    ASSERT_TRUE(books.lock->tryExclusive());
    for (const QString &given : {dir.path(), address}) {
        try {
            openDataFolder(given, session, prompter);
            ADD_FAILURE() << "opened books another workstation holds alone: " << given.toStdString();
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Locked);
        }
    }
}

TEST_F(ServerBooks, AConnectionFileWithoutOneAddressIsRefused)
{
    const QString address = PgCluster::shared().freshSchemaUrl();
    for (const QByteArray &text : {QByteArray("# nothing yet\n"), QByteArray("/srv/tamrik/Data\n"),
                                   address.toUtf8() + '\n' + address.toUtf8() + '\n'}) {
        SCOPED_TRACE(text.toStdString());
        writeConnectionFile(text);
        EXPECT_THROW(openDataFolder(dir.path(), session, prompter), DataFolderError);
        EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("tamrik.sqlite"))));
    }
}
