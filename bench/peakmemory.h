// The benchmark process's peak resident memory, as the kernel counts it.
#pragma once

#include <QByteArray>
#include <QFile>

// KiB; -1 where /proc is not there.
inline long peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}
