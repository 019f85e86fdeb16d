#include "shell/datafolder.h"

#include "ledger/periods.h"
#include "shell/workstationlock.h"
#include "store/catalogue.h"
#include "store/database.h"
#include "store/programtable.h"
#include "store/prompter.h"
#include "store/session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// Creates the folder when needed and proves it takes a new file.
bool usableFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        return false;
    QTemporaryFile probe(QDir(path).filePath(QStringLiteral("write-test-XXXXXX")));
    return probe.open();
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

OpenedBooks openDataFolder(const QString &given, Session &session, Prompter &prompter, const UpgradeProgress &progress)
{
    OpenedBooks books;
    books.folder = chooseDataFolder(given);
    if (!books.folder.notice.isEmpty())
        prompter.show(Message::plain(books.folder.notice, Message::Kind::Warning));
    books.db = Database::openFolder(books.folder.path, loadTableDefinitions());
    books.lock = std::make_unique<WorkstationLock>(books.folder.path);
    if (!books.lock->open())
        throw DbError(DbError::Kind::Locked,
                      QStringLiteral("Another workstation is using the data folder %1 alone (backup, restore, year end "
                                     "or maintenance); try again when it has finished").arg(books.folder.path));
    books.upgrade = upgradeOnOpening(*books.db, session, books.folder.existed, progress);
    if (!books.upgrade.backupFile.isEmpty())
        prompter.show(Message::plain(
            QStringLiteral("A copy of the books as they were before the upgrade is kept in %1").arg(books.upgrade.backupFile)));
    session.dataFolderPath = books.folder.path;
    session.periodCount = periods::periodCount(*books.db);
    return books;
}
