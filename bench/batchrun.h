// Running tamrik-cli batch files from a benchmark: the program built beside the benchmark, a
// JSON Lines file written whole, and one run timed with its result lines counted.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>

inline QString cli()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tamrik-cli"));
}

// Runs a batch file on the books as the first user; answers the seconds taken and counts the
// result lines that say ok.
inline double runBatch(const QString &folder, const QString &file, int *ok)
{
    QProcess p;
    p.setStandardOutputFile(file + QStringLiteral(".out"));
    QElapsedTimer t;
    t.start();
    p.start(cli(), {QStringLiteral("--data"), folder, QStringLiteral("--today"), QStringLiteral("2026-12-31"),
                    QStringLiteral("--user"), QStringLiteral("SUPERVISOR"), QStringLiteral("--password"),
                    QStringLiteral("QUINTELA"), QStringLiteral("batch"), file});
    p.waitForFinished(-1);
    const double seconds = t.nsecsElapsed() / 1e9;
    QFile out(file + QStringLiteral(".out"));
    out.open(QIODevice::ReadOnly);
    *ok = int(out.readAll().count("{\"ok\":true"));
    return seconds;
}

inline void writeLines(const QString &file, const QStringList &lines)
{
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write((lines.join(u'\n') + u'\n').toUtf8());
}
