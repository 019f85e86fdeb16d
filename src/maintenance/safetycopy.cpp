#include "maintenance/safetycopy.h"

#include "store/database.h"
#include "store/privatefiles.h"
#include "store/tablecopy.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <tuple>

namespace {

// The moment in a copy's name, then its number within that second: their order is that of the
// copies, whatever the file times say.
struct CopyName {
    QString stamp;
    int number = 0;
    bool operator>(const CopyName &o) const { return std::tie(stamp, number) > std::tie(o.stamp, o.number); }
};

QList<std::pair<CopyName, QString>> existingCopies(const QDir &dir, const QString &label)
{
    const QRegularExpression pattern(QStringLiteral("^%1-(\\d{8}-\\d{6})(?:-(\\d+))?\\.sqlite$")
                                         .arg(QRegularExpression::escape(label)));
    QList<std::pair<CopyName, QString>> found;
    for (const QString &name : dir.entryList({label + QStringLiteral("-*.sqlite")}, QDir::Files)) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (m.hasMatch())
            found.append({CopyName{m.captured(1), m.captured(2).isEmpty() ? 1 : m.captured(2).toInt()},
                          dir.filePath(name)});
    }
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    return found;
}

QString newCopyPath(const QDir &dir, const QString &label)
{
    CopyName next{QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")), 1};
    for (const auto &[name, path] : existingCopies(dir, label))
        if (name.stamp == next.stamp)
            next.number = std::max(next.number, name.number + 1);
    return dir.filePath(next.number == 1 ? QStringLiteral("%1-%2.sqlite").arg(label, next.stamp)
                                         : QStringLiteral("%1-%2-%3.sqlite").arg(label, next.stamp).arg(next.number));
}

// Books on a server copied table by table into a new SQLite file: made in a private folder beside
// the path, then moved there whole.
void copyServerBooksTo(Database &db, const QString &path)
{
    if (QFileInfo::exists(path))
        throw DbError(DbError::Kind::Other, QStringLiteral("Cannot create the copy %1: it exists").arg(path));
    QTemporaryDir work(QFileInfo(path).dir().filePath(QStringLiteral("copy-XXXXXX")));
    if (!work.isValid())
        throw DbError(DbError::Kind::Other, QStringLiteral("Cannot create the copy %1: %2").arg(path, work.errorString()));
    {
        const auto copy = Database::openFolder(work.path(), db.sharedCatalogue());
        copyTables(db, *copy);
        copy->exec(QStringLiteral("PRAGMA journal_mode=DELETE")); // one file, whole without its log
    }
    const QString made = QDir(work.path()).filePath(QStringLiteral("tamrik.sqlite"));
    if (!QFile::rename(made, path))
        throw DbError(DbError::Kind::Other, QStringLiteral("Cannot move the copy %1 to %2").arg(made, path));
}

} // namespace

void copyDatabaseTo(Database &db, const QString &path)
{
    if (db.onServer()) {
        copyServerBooksTo(db, path);
        return;
    }
    // The copy is as private as the books: its file is made empty first, which VACUUM INTO fills.
    QFile copy(path);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly) || !makePrivateFile(path))
        throw DbError(DbError::Kind::Other, QStringLiteral("Cannot create the copy %1: %2").arg(path, copy.errorString()));
    copy.close();
    // A consistent copy of the committed books, written while other workstations keep working.
    try {
        db.exec(QStringLiteral("VACUUM INTO ?"), {path});
    } catch (const DbError &) {
        QFile::remove(path); // a half-written copy is no copy
        throw;
    }
}

QString safetyCopyFolder(const Database &db)
{
    if (!db.onServer())
        return QDir(db.location()).filePath(QStringLiteral("backup"));
    // A folder per company: the server, database and schema, in characters every file system takes.
    const QUrl url(db.location());
    const QString schema = QUrlQuery(url).queryItemValue(QStringLiteral("schema"), QUrl::FullyDecoded);
    QString company = QStringLiteral("%1-%2-%3").arg(url.host(QUrl::FullyDecoded), url.path(QUrl::FullyDecoded).mid(1),
                                                     schema.isEmpty() ? QStringLiteral("public") : schema);
    company.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("backup/") + company);
}

namespace {

// Makes a new copy of the given label with `write` and removes the oldest beyond `keep`.
template <typename Write>
QString keepCopy(Database &db, const QString &label, int keep, Write write)
{
    const QDir dir(safetyCopyFolder(db));
    if (!makePrivateFolder(dir.path()))
        throw DbError(DbError::Kind::Other,
                      QStringLiteral("Cannot create the backup folder %1; the books were not changed").arg(dir.path()));
    const QString path = newCopyPath(dir, label);
    write(path);
    const auto copies = existingCopies(dir, label);
    for (int i = keep; i < copies.size(); ++i)
        QFile::remove(copies[i].second);
    return path;
}

} // namespace

QString takeSafetyCopy(Database &db, const QString &label, int keep)
{
    return keepCopy(db, label, keep, [&](const QString &path) { copyDatabaseTo(db, path); });
}

QString keepDamagedBooks(Database &db, const QString &label, int keep)
{
    return keepCopy(db, label, keep, [&](const QString &path) {
        db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        const QString books = QDir(db.location()).filePath(QStringLiteral("tamrik.sqlite"));
        if (!QFile::copy(books, path) || !makePrivateFile(path)) {
            QFile::remove(path);
            throw DbError(DbError::Kind::Other, QStringLiteral("Cannot copy %1 to %2; the books were not changed").arg(books, path));
        }
    });
}
