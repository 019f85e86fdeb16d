// A report file written whole or not at all. The bytes go to a temporary file beside the
// target, which takes the target's place only when the write and the close succeeded: a full
// disk or a folder that takes no new files leaves no half file, and an existing file stays as
// it was. A target that is a device rather than a file (/dev/stdout, a pipe) cannot be replaced
// and is written in place, the write checked.
#pragma once

#include <QByteArray>
#include <QString>

// Throws ExportError naming the file when it cannot be opened or written.
void writeWholeFile(const QString &path, const QByteArray &bytes);
