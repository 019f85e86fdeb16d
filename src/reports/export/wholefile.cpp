// Writing a file whole or not at all (see wholefile.h).
#include "reports/export/wholefile.h"

#include "reports/export/exporterror.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

[[noreturn]] void cannotWrite(const QString &path, const QString &reason)
{
    throw ExportError(QStringLiteral("Cannot write %1: %2").arg(path, reason));
}

bool isDevice(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
}

} // namespace

void writeWholeFile(const QString &path, const QByteArray &bytes)
{
    // Unbuffered, so a failing write fails the write itself and is not left to a flush whose
    // failure the close would not report.
    constexpr QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered;
    if (isDevice(path)) {
        QFile device(path);
        if (!device.open(mode) || device.write(bytes) != bytes.size())
            cannotWrite(path, device.errorString());
        return;
    }
    // Left uncommitted, the temporary file is removed and the target keeps what it held.
    QSaveFile file(path);
    if (!file.open(mode) || file.write(bytes) != bytes.size() || !file.commit())
        cannotWrite(path, file.errorString());
}
