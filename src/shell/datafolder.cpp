#include "shell/datafolder.h"

#include "ledger/periods.h"
#include "shell/workstationlock.h"
#include "store/catalogue.h"
#include "store/database.h"
#include "store/privatefiles.h"
#include "store/programtable.h"
#include "store/prompter.h"
#include "store/session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// Whether a new file can be made in the folder: the one proof of write access that also holds
// for a read-only file system, whoever the process runs as.
bool takesNewFiles(const QString &path)
{
    QTemporaryFile probe(QDir(path).filePath(QStringLiteral("write-test-XXXXXX")));
    return probe.open();
}

// Creates the folder when needed and proves it takes a new file.
bool usableFolder(const QString &path)
{
    return makePrivateFolder(path) && takesNewFiles(path);
}

// Books that exist but cannot be written: a read-only folder or database file.
bool readOnlyBooks(const DataFolderChoice &folder)
{
    if (!folder.existed)
        return false;
    const QFileInfo file(QDir(folder.path).filePath(QStringLiteral("tamrik.sqlite")));
    return !takesNewFiles(folder.path) || (file.exists() && !file.isWritable());
}

} // namespace

std::shared_ptr<const Catalogue> loadTableDefinitions()
{
    const QString path = programFilePath(QStringLiteral("Createdb.txt"));
    try {
        if (auto definitions = Catalogue::load(path))
            return definitions;
    } catch (const CatalogueError &e) {
        throw DataFolderError(QStringLiteral("The table definitions %1 are damaged: %2").arg(path, QString::fromUtf8(e.what())));
    }
    throw DataFolderError(QStringLiteral("The table definitions %1 are missing").arg(path));
}

DataFolderChoice chooseDataFolder(const QString &given)
{
    DataFolderChoice choice;
    if (!given.isEmpty()) {
        choice.path = QDir::cleanPath(given);
        choice.existed = QFileInfo(choice.path).isDir();
        return choice;
    }
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Data"));
    choice.path = beside;
    choice.existed = QFileInfo(beside).isDir();
    if (usableFolder(beside))
        return choice;
    const QString own = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                            .filePath(QStringLiteral("Data"));
    choice.path = own;
    choice.existed = QFileInfo(own).isDir();
    choice.notice = QStringLiteral("The data folder %1 cannot be created or written; using %2 instead").arg(beside, own);
    return choice;
}

OpenedBooks::OpenedBooks() = default;
OpenedBooks::OpenedBooks(OpenedBooks &&) noexcept = default;
OpenedBooks &OpenedBooks::operator=(OpenedBooks &&) noexcept = default;
OpenedBooks::~OpenedBooks() = default;

namespace {

// Books on a database server: the schema is made and filled on first use like a new folder.
OpenedBooks openServerBooks(const QString &url, Session &session, const UpgradeProgress &progress)
{
    OpenedBooks books;
    books.db = Database::openUrl(url, loadTableDefinitions());
    books.folder.path = books.db->location();
    books.folder.existed = true;
    books.upgrade = upgradeOnOpening(*books.db, session, books.folder.existed, progress);
    session.dataFolderPath = books.folder.path;
    session.periodCount = periods::periodCount(*books.db);
    return books;
}

} // namespace

OpenedBooks openDataFolder(const QString &given, Session &session, Prompter &prompter, const UpgradeProgress &progress)
{
    if (Database::isServerUrl(given))
        return openServerBooks(given, session, progress);
    OpenedBooks books;
    books.folder = chooseDataFolder(given);
    if (!books.folder.notice.isEmpty())
        prompter.show(Message::plain(books.folder.notice, Message::Kind::Warning));
    const bool readOnly = readOnlyBooks(books.folder);
    books.db = Database::openFolder(books.folder.path, loadTableDefinitions(),
                                    readOnly ? Database::Access::ReadOnly : Database::Access::ReadWrite);
    books.lock = std::make_unique<WorkstationLock>(books.folder.path);
    if (!books.lock->open()) {
        if (books.lock->hasFile())
            throw DbError(DbError::Kind::Locked,
                          QStringLiteral("Another workstation is using the data folder %1 alone (backup, restore, year "
                                         "end or maintenance); try again when it has finished").arg(books.folder.path));
        // Books that cannot be written may be read without a share: they cannot be changed here.
        if (!readOnly)
            throw DataFolderError(QStringLiteral("Cannot make the lock file of the data folder %1").arg(books.folder.path));
    }
    if (!readOnly) // read-only books are read as they are
        books.upgrade = upgradeOnOpening(*books.db, session, books.folder.existed, progress);
    if (!books.upgrade.backupFile.isEmpty())
        prompter.show(Message::plain(
            QStringLiteral("A copy of the books as they were before the upgrade is kept in %1").arg(books.upgrade.backupFile)));
    session.dataFolderPath = books.folder.path;
    session.periodCount = periods::periodCount(*books.db);
    return books;
}
