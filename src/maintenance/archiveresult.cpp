#include "maintenance/archiveresult.h"

Message archiveMessage(ArchiveResult result, ArchiveDirection direction, const QString &detail)
{
    const bool backup = direction == ArchiveDirection::Backup;
    const QString action = backup ? QStringLiteral("backing up") : QStringLiteral("restoring");
    using Kind = Message::Kind;
    switch (result) {
    case ArchiveResult::Cancelled:
        return {};
    case ArchiveResult::Done:
        return Message::byKey(backup ? u"BackupCompleted" : u"RestoreCompleted");
    case ArchiveResult::EmptyArchive:
        return Message::plain(QStringLiteral("The Zip file is empty."));
    case ArchiveResult::NoZipFile:
        return Message::byKey(u"NoZipFile", Kind::Error).with(detail);
    case ArchiveResult::Corrupted:
        return Message::plain(QStringLiteral("The archive file is corrupted. Try using the Fix option on it."), Kind::Error);
    case ArchiveResult::DiskFull:
        return Message::plain(QStringLiteral("Disk full while %1.").arg(action), Kind::Error);
    case ArchiveResult::Aborted:
        return Message::plain(QStringLiteral("The %1 operation was aborted.").arg(action));
    case ArchiveResult::TestFailed:
        return Message::plain(QStringLiteral("Test failed - Errors in the archive."), Kind::Error);
    case ArchiveResult::DosError:
        return Message::byKey(u"DosError", Kind::Error).with(detail);
    case ArchiveResult::WrongDisk:
        return Message::byKey(u"WrongDisk", Kind::Error).with(detail);
    case ArchiveResult::WrongPassword:
        return Message::byKey(u"WrongZipPassword", Kind::Error);
    case ArchiveResult::ForeignBooks:
        return Message::byKey(u"ForeignBooks", Kind::Error).with(detail);
    case ArchiveResult::VolumeTooSmall:
        return Message::byKey(u"VolumeTooSmall", Kind::Error).with(detail);
    }
    return {};
}
