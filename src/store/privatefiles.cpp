/*
 * Creates folders and sets file permissions so only owner and group may read and write; the masks
 * below hold those bits and the search bits folders also need.
 */
#include "store/privatefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

constexpr QFileDevice::Permissions OwnerAndGroup = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ReadUser | QFileDevice::WriteUser |
                                                   QFileDevice::ReadGroup | QFileDevice::WriteGroup;
constexpr QFileDevice::Permissions Searchable = QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup;

} // namespace

bool makePrivateFolder(const QString &path)
{
    // Walks up from the absolute path to the first existing ancestor, collecting missing levels
    // outermost first, and stops at the root, whose parent is itself. Example: for /a/b/c with
    // only /a present, missing becomes /a/b then /a/b/c.
    QStringList missing;
    for (QString level = QDir::cleanPath(QDir(path).absolutePath()); !QFileInfo::exists(level);
         level = QFileInfo(level).path()) {
        if (QFileInfo(level).path() == level)
            break;
        missing.prepend(level);
    }
    // Each level is created and restricted before the next; the first that fails ends the walk
    // with false.
    for (const QString &level : missing)
        if (!QDir().mkdir(level) || !QFile::setPermissions(level, OwnerAndGroup | Searchable))
            return false;
    return QFileInfo(path).isDir();
}

bool makePrivateFile(const QString &path)
{
    return QFile::setPermissions(path, OwnerAndGroup);
}
