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
#include <QFile>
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
OpenedBooks &OpenedBooks::operator=(OpenedBooks &&other) noexcept
{
    lock.reset(); // a server's lock is released through the connection it was taken on
    db = std::move(other.db);
    lock = std::move(other.lock);
    folder = std::move(other.folder);
    upgrade = std::move(other.upgrade);
    return *this;
}
OpenedBooks::~OpenedBooks() = default;

namespace {

// Takes this workstation's share of the books; refused while another holds them alone.
// Books that cannot be written may be read without a share: they cannot be changed here.
void takeShare(OpenedBooks &books, bool readOnly)
{
    books.lock = std::make_unique<WorkstationLock>(*books.db);
    if (books.lock->open())
        return;
    if (books.lock->reached())
        throw DbError(DbError::Kind::Locked,
                      QStringLiteral("Another workstation is using the books %1 alone (backup, restore, year end or "
                                     "maintenance); try again when it has finished").arg(books.folder.path));
    if (!readOnly)
        throw DataFolderError(QStringLiteral("Cannot make the lock file of the data folder %1").arg(books.folder.path));
}

// The address a data folder's connection file names: the books are on that server.
QString serverAddressIn(const QString &folder)
{
    QFile file(QDir(folder).filePath(QString::fromLatin1(ServerConnectionFile)));
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw DataFolderError(QStringLiteral("Cannot read %1: %2").arg(file.fileName(), file.errorString()));
    QString address;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString &line : lines) {
        const QString text = line.trimmed();
        if (text.isEmpty() || text.startsWith(u'#'))
            continue;
        if (!address.isEmpty() || !Database::isServerUrl(text))
            throw DataFolderError(
                QStringLiteral("%1 must hold one line, the postgresql:// address of the books").arg(file.fileName()));
        address = text;
    }
    if (address.isEmpty())
        throw DataFolderError(QStringLiteral("%1 names no postgresql:// address").arg(file.fileName()));
    return address;
}

} // namespace

OpenedBooks openDataFolder(const QString &given, Session &session, Prompter &prompter, const UpgradeProgress &progress)
{
    OpenedBooks books;
    QString address = Database::isServerUrl(given) ? given : QString();
    if (address.isEmpty()) {
        books.folder = chooseDataFolder(given);
        if (!books.folder.notice.isEmpty())
            prompter.show(Message::plain(books.folder.notice, Message::Kind::Warning));
        address = serverAddressIn(books.folder.path);
    }
    bool readOnly = false;
    if (!address.isEmpty()) { // a new schema is made and filled on first use like a new folder
        books.db = Database::openUrl(address, loadTableDefinitions());
        books.folder.path = books.db->location();
        books.folder.existed = true;
    } else {
        readOnly = readOnlyBooks(books.folder);
        books.db = Database::openFolder(books.folder.path, loadTableDefinitions(),
                                        readOnly ? Database::Access::ReadOnly : Database::Access::ReadWrite);
    }
    takeShare(books, readOnly);
    if (!readOnly) // read-only books are read as they are
        books.upgrade = upgradeOnOpening(*books.db, session, books.folder.existed, progress);
    if (!books.upgrade.backupFile.isEmpty())
        prompter.show(Message::plain(
            QStringLiteral("A copy of the books as they were before the upgrade is kept in %1").arg(books.upgrade.backupFile)));
    session.dataFolderPath = books.folder.path;
    session.periodCount = periods::periodCount(*books.db);
    return books;
}
