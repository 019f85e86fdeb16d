// Backup and restore benchmark: the book of a year's journal (1M lines by default, made by
// reports_bench) backed up into NUVAR2DATA.ZIP, whole and in volumes, and restored into a new data
// folder; prints the time, the sizes and the peak memory of this process. Asserts nothing.
//
// Usage: maintenance_bench [--lines N] [FOLDER]
// FOLDER holds the books (made there by reports_bench when it has none); without one, a temporary
// folder is used.
#include "ledgerbook.h"
#include "peakmemory.h"

#include "maintenance/backuprestore.h"
#include "store/catalogue.h"
#include "store/database.h"
#include "store/prompter.h"
#include "store/session.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>

namespace {

// Every disk prompt answered OK, nothing shown.
class Unattended : public Prompter {
public:
    void show(const Message &) override {}
    bool confirm(const Message &) override { return true; }
    [[nodiscard]] QString text(const QString &key) const override { return key; }
};


qint64 folderBytes(const QString &folder)
{
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        bytes += QFileInfo(it.next()).size();
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int lines = 1000000;
    QString folder;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--lines") && i + 1 < args.size())
            lines = args[++i].toInt();
        else
            folder = args[i];
    }
    QTemporaryDir work;
    if (folder.isEmpty())
        folder = work.filePath(QStringLiteral("books"));
    const auto catalogue = Catalogue::load(QStringLiteral(TAMRIK_SOURCE_DATA_DIR "/Createdb.txt"));
    // Made by another process, so that the peak memory printed is the backup's and the restore's.
    if (ledgerbook::storedLines(*Database::openFolder(folder, catalogue)) < lines) {
        std::printf("Making the book with reports_bench --lines %d %s ...\n", lines, qPrintable(folder));
        const int code = QProcess::execute(QDir(app.applicationDirPath()).filePath(QStringLiteral("reports_bench")),
                                           {QStringLiteral("--lines"), QString::number(lines), folder});
        if (code != 0)
            return 1;
    }
    auto db = Database::openFolder(folder, catalogue);
    const qint64 bookBytes = QFileInfo(QDir(folder).filePath(QStringLiteral("tamrik.sqlite"))).size();
    std::printf("\nBook: %d journal lines, database %.1f MiB; peak memory before: %ld KiB\n", ledgerbook::storedLines(*db),
                bookBytes / 1048576.0, peakResidentKiB());

    Unattended prompter;
    struct Run {
        const char *name;
        qint64 volumeSize;
    };
    for (const Run &run : {Run{"whole archive", 0}, Run{"volumes of 10 MiB", qint64(10) << 20}}) {
        const QString archive = work.filePath(QStringLiteral("archive-%1").arg(run.volumeSize));
        QElapsedTimer t;
        t.start();
        const ArchiveOutcome saved = backUpBooks(*db, archive, run.volumeSize, prompter);
        const double backupSeconds = t.elapsed() / 1000.0;
        std::printf("backup, %-18s %6.1f s  archive %.1f MiB in %d volume(s)  peak memory %ld KiB  (%s)\n", run.name,
                    backupSeconds, folderBytes(archive) / 1048576.0, saved.volumes, peakResidentKiB(),
                    saved.result == ArchiveResult::Done ? "done" : "FAILED");

        const QString restoredFolder = work.filePath(QStringLiteral("restored-%1").arg(run.volumeSize));
        auto restored = Database::openFolder(restoredFolder, catalogue);
        Session session;
        t.restart();
        const ArchiveOutcome back = restoreBooks(*restored, session, archive, prompter);
        std::printf("restore, %-17s %6.1f s  %d journal lines back  peak memory %ld KiB  (%s)\n", run.name,
                    t.elapsed() / 1000.0, ledgerbook::storedLines(*restored), peakResidentKiB(),
                    back.result == ArchiveResult::Done ? "done" : "FAILED");
    }
    return 0;
}
