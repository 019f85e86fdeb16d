// The archive on its disks. A backup archive is written whole as FOLDER/NUVAR2DATA.ZIP, or split
// into volumes of a chosen size, one per disk, each disk a folder FOLDER/Disk1, FOLDER/Disk2, ...
// holding its piece under the same name. The pieces are the archive's bytes in order, so the
// volumes put end to end are the archive again (any zip tool reads the joined file).
#pragma once

#include "maintenance/archiveresult.h"

#include <QString>
#include <functional>

inline const QString ArchiveFileName = QStringLiteral("NUVAR2DATA.ZIP");

// The smallest volume: smaller ones would spread even small books over thousands of folders.
inline constexpr qint64 MinimumVolumeSize = 64 * 1024;

// FOLDER/Disk<n>.
[[nodiscard]] QString diskFolder(const QString &folder, int disk);

struct VolumeOutcome {
    ArchiveResult result = ArchiveResult::Done;
    QString detail; // the missing disk, or the file system's reason
    int volumes = 0;
    // Read from disks whose last volume is as full as the first: when the archive then has no
    // end, the disk after it is missing rather than the last one cut short.
    bool nextDiskMayBeMissing = false;
};

// Writes the archive onto the folder: whole when volumeSize is 0, else in volumes of that many
// bytes. Each piece is written beside the place it goes, under a name of its own; only when every
// piece is written do they take their places, and what an earlier backup left there goes, so no
// stale disk joins the new set. Before each disk after the first, nextDisk(n) is asked; false
// aborts. Whatever stops the run (a No, a disk that cannot be written), what it wrote is removed,
// the disk folders it made with it, and the earlier archive stays as it was.
VolumeOutcome writeVolumes(const QString &archive, const QString &folder, qint64 volumeSize,
                           const std::function<bool(int)> &nextDisk);

// Puts the archive of the folder together into `joined`: the whole archive, or its volumes from
// Disk1 on. A gap in the disks is WrongDisk with the missing number; a volume shorter than the
// first before the last is Corrupted; no archive at all is NoZipFile. lastDisk() is asked before
// the last of several volumes is read; false aborts. Whether the last volume is really the last
// shows only when the archive is opened (see nextDiskMayBeMissing).
VolumeOutcome joinVolumes(const QString &folder, const QString &joined, const std::function<bool()> &lastDisk);
