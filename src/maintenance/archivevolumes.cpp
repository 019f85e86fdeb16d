#include "maintenance/archivevolumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <filesystem>

namespace {

constexpr qint64 CopyBlock = 1 << 20;

QString volumePath(const QString &folder, int disk)
{
    return QDir(diskFolder(folder, disk)).filePath(ArchiveFileName);
}

// The disks of earlier backups, Disk1 upwards as long as they follow each other, and any stray
// higher ones after a gap.
QList<int> disksPresent(const QString &folder)
{
    QList<int> disks;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("Disk*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const int n = name.mid(4).toInt(&ok);
        if (ok && n > 0 && QFile::exists(volumePath(folder, n)))
            disks << n;
    }
    std::sort(disks.begin(), disks.end());
    return disks;
}

// Removes what earlier backups left: the whole archive when `whole`, and the disks from
// `fromDisk` on (a disk folder itself only when nothing else is on it).
void removeArchives(const QString &folder, bool whole, int fromDisk)
{
    if (whole)
        QFile::remove(QDir(folder).filePath(ArchiveFileName));
    for (int n : disksPresent(folder)) {
        if (n < fromDisk)
            continue;
        QFile::remove(volumePath(folder, n));
        QDir(folder).rmdir(QStringLiteral("Disk%1").arg(n));
    }
}

// Copies `length` bytes from `in` (at its position) into a new file, committed only when whole.
VolumeOutcome writePiece(QFile &in, qint64 length, const QString &path)
{
    const QString dir = QFileInfo(path).path();
    const QStorageInfo storage(dir);
    if (storage.isValid() && storage.bytesAvailable() >= 0 && storage.bytesAvailable() < length)
        return {ArchiveResult::DiskFull, dir};
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return {ArchiveResult::DosError, QStringLiteral("%1: %2").arg(path, out.errorString())};
    // As private as the books themselves: the archive's password is no secret.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup);
    for (qint64 left = length; left > 0;) {
        const QByteArray block = in.read(std::min(left, CopyBlock));
        if (block.isEmpty() || out.write(block) != block.size())
            return {ArchiveResult::DosError, QStringLiteral("%1: %2").arg(path, block.isEmpty() ? in.errorString() : out.errorString())};
        left -= block.size();
    }
    if (!out.commit())
        return {ArchiveResult::DosError, QStringLiteral("%1: %2").arg(path, out.errorString())};
    return {};
}

// The pieces of one backup run, each written beside the place it goes under a name of its own and
// moved there only when every piece is written. Until then the earlier archive is untouched, and
// a run that stops takes away what it wrote and the folders it made.
class NewPieces {
public:
    NewPieces() = default;
    NewPieces(const NewPieces &) = delete;
    NewPieces &operator=(const NewPieces &) = delete;
    ~NewPieces()
    {
        for (const QString &path : std::as_const(m_pieces))
            QFile::remove(staged(path));
        for (auto dir = m_madeFolders.crbegin(); dir != m_madeFolders.crend(); ++dir)
            QDir().rmdir(*dir);
    }

    // Makes the folder when it is not there yet, remembering it as this run's.
    bool makeFolder(const QString &dir)
    {
        if (QFileInfo(dir).isDir())
            return true;
        if (!QDir().mkpath(dir))
            return false;
        m_madeFolders << dir;
        return true;
    }

    VolumeOutcome write(QFile &in, qint64 length, const QString &path)
    {
        const QString dir = QFileInfo(path).path();
        if (!makeFolder(dir))
            return {ArchiveResult::DosError, QStringLiteral("cannot create %1").arg(dir)};
        m_pieces << path;
        return writePiece(in, length, staged(path));
    }

    // Every piece to its place, each replacing the earlier archive's piece there in one step.
    VolumeOutcome putInPlace()
    {
        for (const QString &path : std::as_const(m_pieces)) {
            std::error_code error;
            std::filesystem::rename(QFile::encodeName(staged(path)).toStdString(), QFile::encodeName(path).toStdString(), error);
            if (error)
                return {ArchiveResult::DosError, QStringLiteral("%1: %2").arg(path, QString::fromStdString(error.message()))};
        }
        m_pieces.clear();
        m_madeFolders.clear();
        return {};
    }

private:
    static QString staged(const QString &path) { return path + QStringLiteral(".new"); }

    QStringList m_pieces; // where they go
    QStringList m_madeFolders;
};

} // namespace

QString diskFolder(const QString &folder, int disk)
{
    return QDir(folder).filePath(QStringLiteral("Disk%1").arg(disk));
}

VolumeOutcome writeVolumes(const QString &archive, const QString &folder, qint64 volumeSize,
                           const std::function<bool(int)> &nextDisk)
{
    QFile in(archive);
    if (!in.open(QIODevice::ReadOnly))
        return {ArchiveResult::DosError, QStringLiteral("%1: %2").arg(archive, in.errorString())};
    NewPieces pieces;
    if (!pieces.makeFolder(folder))
        return {ArchiveResult::DosError, QStringLiteral("cannot create %1").arg(folder)};
    const bool whole = volumeSize <= 0;
    const int count = whole ? 1 : int(std::max<qint64>(1, (in.size() + volumeSize - 1) / volumeSize));
    for (int disk = 1; disk <= count; ++disk) {
        if (disk > 1 && !nextDisk(disk))
            return {ArchiveResult::Aborted, {}};
        const VolumeOutcome piece = whole ? pieces.write(in, in.size(), QDir(folder).filePath(ArchiveFileName))
                                          : pieces.write(in, std::min(volumeSize, in.size() - in.pos()), volumePath(folder, disk));
        if (piece.result != ArchiveResult::Done)
            return piece;
    }
    if (VolumeOutcome placed = pieces.putInPlace(); placed.result != ArchiveResult::Done)
        return placed;
    // What the earlier archive has beyond the new one: a whole file beside new volumes, disks
    // beyond the new last one.
    removeArchives(folder, !whole, whole ? 1 : count + 1);
    return {ArchiveResult::Done, {}, count};
}

VolumeOutcome joinVolumes(const QString &folder, const QString &joined, const std::function<bool()> &lastDisk)
{
    QStringList pieces;
    bool nextDiskMayBeMissing = false;
    const QString whole = QDir(folder).filePath(ArchiveFileName);
    if (QFile::exists(whole)) {
        pieces << whole;
    } else {
        const QList<int> disks = disksPresent(folder);
        if (disks.isEmpty())
            return {ArchiveResult::NoZipFile, folder};
        for (int i = 0; i < disks.size(); ++i)
            if (disks[i] != i + 1)
                return {ArchiveResult::WrongDisk, QString::number(i + 1)};
        for (int n : disks)
            pieces << volumePath(folder, n);
        // Every volume but the last is full: one shorter than the first was cut short.
        const qint64 full = QFileInfo(pieces.first()).size();
        for (int i = 1; i + 1 < pieces.size(); ++i)
            if (QFileInfo(pieces[i]).size() != full)
                return {ArchiveResult::Corrupted, pieces[i]};
        if (pieces.size() > 1 && QFileInfo(pieces.last()).size() > full)
            return {ArchiveResult::Corrupted, pieces.last()};
        if (pieces.size() > 1 && !lastDisk())
            return {ArchiveResult::Aborted, {}};
        nextDiskMayBeMissing = QFileInfo(pieces.last()).size() == full;
    }
    QSaveFile out(joined);
    if (!out.open(QIODevice::WriteOnly))
        return {ArchiveResult::DosError, QStringLiteral("%1: %2").arg(joined, out.errorString())};
    for (const QString &piece : pieces) {
        QFile in(piece);
        if (!in.open(QIODevice::ReadOnly))
            return {ArchiveResult::DosError, QStringLiteral("%1: %2").arg(piece, in.errorString())};
        while (!in.atEnd()) {
            const QByteArray block = in.read(CopyBlock);
            if (block.isEmpty() || out.write(block) != block.size())
                return {ArchiveResult::DosError, QStringLiteral("%1: %2").arg(joined, block.isEmpty() ? in.errorString() : out.errorString())};
        }
    }
    if (!out.commit())
        return {ArchiveResult::DosError, QStringLiteral("%1: %2").arg(joined, out.errorString())};
    return {ArchiveResult::Done, {}, int(pieces.size()), nextDiskMayBeMissing};
}
