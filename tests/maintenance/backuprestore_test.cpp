// Backup and restore through tamrik-cli and the core: a round trip gives the same books, whole
// or in volumes; every kind of bad archive is refused with its message and leaves the data folder
// byte for byte as it was; archives with the traditional encryption still restore; an archive of
// an older data version is upgraded; a backup taken while another process posts vouchers restores
// to books that keep the posting invariants.
#include "maintenancebooks.h"

#include "maintenance/archivevolumes.h"
#include "maintenance/backuprestore.h"
#include "maintenance/safetycopy.h"
#include "shell/datafolder.h"
#include "shell/workstationlock.h"
#include "store/session.h"
#include "support/ledgerinvariants.h"
#include "support/scriptedprompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <functional>

namespace {

class BackupRestore : public MaintenanceBooks {
protected:
    QString archive = dir.filePath(QStringLiteral("archive"));

    void SetUp() override
    {
        MaintenanceBooks::SetUp();
        // A company logo no compressor shrinks: the archive spans several volumes of the smallest size.
        QByteArray logo(4 * MinimumVolumeSize, Qt::Uninitialized);
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(logo.data()), logo.size() / 4);
        ASSERT_EQ(books()->exec(QStringLiteral("UPDATE company SET Logo = ?"), {logo}).numRowsAffected(), 1);
    }

    CliRun backup(qint64 volumeSize = 0) const
    {
        QStringList args{QStringLiteral("backup"), QStringLiteral("--to"), archive};
        if (volumeSize > 0)
            args << QStringLiteral("--volume-size") << QString::number(volumeSize);
        return run(args);
    }
    CliRun restore() const { return run({QStringLiteral("restore"), QStringLiteral("--from"), archive}); }

    // The books zipped by another tool, as an older program or a person would: the traditional
    // encryption under the password given. `damage` may spoil the copy first.
    void zipBooksWith(const char *password, const std::function<void(const QString &)> &damage = {}) const
    {
        const QString copy = dir.filePath(QStringLiteral("tamrik.sqlite"));
        QFile::remove(copy);
        copyDatabaseTo(*books(), copy);
        if (damage)
            damage(copy);
        QDir().mkpath(archive);
        QProcess zip;
        zip.start(QStringLiteral("zip"), {QStringLiteral("-j"), QStringLiteral("-q"), QStringLiteral("-P"),
                                          QString::fromLatin1(password), QDir(archive).filePath(ArchiveFileName), copy});
        ASSERT_TRUE(zip.waitForFinished()) << "the zip tool is needed for this test";
        ASSERT_EQ(zip.exitCode(), 0);
    }
};

// Every file and folder under a folder, with the files' bytes: equal when nothing was written there.
std::map<QString, QByteArray> treeBytes(const QString &folder)
{
    std::map<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        entries[f.fileName()] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(folder)");
    }
    return entries;
}

void overwriteBytes(const QString &file, qint64 at, qint64 count)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(at);
    f.write(QByteArray(int(count), '\x5a'));
}

TEST_F(BackupRestore, RoundTripGivesTheSameBooks)
{
    for (const qint64 volumeSize : {qint64(0), MinimumVolumeSize}) {
        SCOPED_TRACE(volumeSize);
        const QString before = everyTable();
        const CliRun saved = backup(volumeSize);
        ASSERT_EQ(saved.code, 0) << saved.err.toStdString();
        EXPECT_EQ(QFileInfo::exists(QDir(diskFolder(archive, 2)).filePath(ArchiveFileName)), volumeSize > 0);

        ASSERT_EQ(batch(R"({"op":"voucher.add","kind":"transfer","date":"2026-04-05","lines":[{"account":"8100","dr":"10"},{"account":"1090","cr":"10"}]}
{"op":"account.add","code":"1091","name":"Later Float","type":"15"})").code, 0);
        ASSERT_NE(everyTable(), before);

        const CliRun restored = runJson({QStringLiteral("restore"), QStringLiteral("--from"), archive});
        ASSERT_EQ(restored.code, 0) << restored.err.toStdString();
        EXPECT_EQ(everyTable(), before);
        // The books replaced are kept.
        const QString safetyCopy = restored.json().value(QStringLiteral("safety_copy")).toString();
        EXPECT_TRUE(QFileInfo::exists(safetyCopy)) << safetyCopy.toStdString();
    }
}

TEST_F(BackupRestore, ABadArchiveIsRefusedAndTheFolderStaysAsItWas)
{
    using Damage = std::function<void()>;
    const auto volume = [this](int disk) { return QDir(diskFolder(archive, disk)).filePath(ArchiveFileName); };
    struct Case {
        const char *what;
        qint64 volumeSize; // of the backup made first; -1: no backup, the damage makes the archive
        Damage damage;
        const char *key;
    };
    const Case cases[] = {
        {"no archive", -1, [] {}, "NoZipFile"},
        {"a middle volume missing", MinimumVolumeSize, [&] { QFile::remove(volume(2)); }, "WrongDisk"},
        {"the last volume missing", MinimumVolumeSize,
         [&] {
             int last = 1;
             while (QFile::exists(volume(last + 1)))
                 ++last;
             QFile::remove(volume(last));
             QDir(archive).rmdir(QStringLiteral("Disk%1").arg(last));
         },
         "WrongDisk"},
        {"a volume cut short", MinimumVolumeSize, [&] { QFile::resize(volume(1), 1500); }, "Archive110"},
        {"the whole archive cut short", 0,
         [&] { const QString f = QDir(archive).filePath(ArchiveFileName); QFile::resize(f, QFileInfo(f).size() - 100); },
         "Archive110"},
        {"bytes overwritten inside", 0,
         [&] { overwriteBytes(QDir(archive).filePath(ArchiveFileName), 2000, 64); }, "Archive110"},
        {"a wrong password", -1, [&] { zipBooksWith("WRONG"); }, "WrongZipPassword"},
        {"damaged books inside", -1,
         [&] { zipBooksWith("TULK", [](const QString &copy) { overwriteBytes(copy, 3 * 4096, 4096); }); },
         "Archive200"},
        {"no books inside", -1,
         [&] { zipBooksWith("TULK", [](const QString &copy) { overwriteBytes(copy, 0, 4096); }); },
         "Archive200"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(archive).removeRecursively();
        if (c.volumeSize >= 0) {
            ASSERT_EQ(backup(c.volumeSize).code, 0);
        }
        c.damage();
        const auto before = folderBytes();
        const CliRun r = restore();
        EXPECT_EQ(r.code, 3) << r.out.toStdString();
        EXPECT_TRUE(r.err.startsWith(QString::fromLatin1(c.key) + u':')) << r.err.toStdString();
        EXPECT_TRUE(folderBytes() == before) << "the data folder changed";
    }
}

TEST_F(BackupRestore, ABackupStoppedPartWayLeavesNoHalfSet)
{
    struct Case {
        const char *what;
        std::deque<bool> answers; // to the disk prompts
        bool abortAtOnce;
        ArchiveResult result;
    };
    const Case cases[] = {
        {"Cancel at the first disk", {false}, false, ArchiveResult::Cancelled},
        {"Cancel at the third disk", {true, true, false}, false, ArchiveResult::Aborted},
        {"Abort while compressing", {true}, true, ArchiveResult::Aborted},
    };
    const auto db = books();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(archive).removeRecursively();
        ScriptedPrompter prompter;
        prompter.answers = c.answers;
        ArchiveProgress progress;
        progress.aborted = [&] { return c.abortAtOnce; };
        EXPECT_EQ(backUpBooks(*db, archive, MinimumVolumeSize, prompter, progress).result, c.result);
        EXPECT_TRUE(QDir(archive).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }
}

TEST_F(BackupRestore, ForeignOrIncompleteBooksAreRefusedBeforeTheBooksAreTouched)
{
    using Change = std::function<void(Database &)>;
    const auto sql = [](const char *statements) {
        return [statements](Database &copy) {
            for (const QString &statement : QString::fromLatin1(statements).split(u';', Qt::SkipEmptyParts))
                copy.exec(statement);
        };
    };
    struct Case {
        const char *what;
        Change change; // made to the copy of the books before it is zipped
        const char *detail;
    };
    const Case cases[] = {
        {"books holding only the company table",
         [](Database &copy) {
             for (const QString &name : copy.presentTables())
                 if (name != copy.table(u"company.db").fileName)
                     copy.exec(QStringLiteral("DROP TABLE ") + copy.table(name).quotedName);
         },
         "is missing"},
        {"one table missing", sql("DROP TABLE period"), "the table period.db is missing"},
        {"a table of a foreign shape", sql("DROP TABLE gl;CREATE TABLE gl(x TEXT)"), "the table gl.db has no row ids"},
        {"a field missing", sql("ALTER TABLE client DROP COLUMN Memo"), "the field Memo of the table client.DB is missing"},
        {"a field of another type", sql("ALTER TABLE client DROP COLUMN Memo;ALTER TABLE client ADD COLUMN Memo INTEGER"),
         "the field Memo of the table client.DB is INTEGER, not TEXT"},
        {"a table without its row ids", sql("ALTER TABLE period RENAME TO old;CREATE TABLE period AS SELECT * FROM old;DROP TABLE old"),
         "the table period.db has no row ids"},
        {"a field the definitions do not know", sql("ALTER TABLE client ADD COLUMN Extra TEXT"), "a field extra"},
        {"a table the definitions do not know", sql("CREATE TABLE extra (_rid INTEGER)"), "the table extra is not"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(archive).removeRecursively();
        zipBooksWith("TULK", [&](const QString &copy) { c.change(*Database::openFolder(QFileInfo(copy).path(), loadTableDefinitions())); });
        const QString books = everyTable();
        const auto before = folderBytes();
        const CliRun r = restore();
        EXPECT_EQ(r.code, 1) << r.out.toStdString();
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("ForeignBooks:"))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.detail))) << r.err.toStdString();
        EXPECT_TRUE(folderBytes() == before) << "the data folder changed";
        EXPECT_EQ(everyTable(), books);
        // The books go on taking vouchers.
        EXPECT_EQ(batch(R"({"op":"voucher.add","kind":"transfer","date":"2026-04-05","lines":[{"account":"8100","dr":"10"},{"account":"1090","cr":"10"}]})").code, 0);
    }
}

TEST_F(BackupRestore, AFailedBackupLeavesTheEarlierArchiveAsItWas)
{
    struct Case {
        const char *what;
        qint64 earlierVolumeSize; // 0: the earlier backup is one file
        const char *taken;        // a file standing where a disk of the new backup goes
        std::deque<bool> answers; // to the new backup's disk prompts
        ArchiveResult result;
    };
    const Case cases[] = {
        {"one file, the second disk taken", 0, "Disk2", {true, true}, ArchiveResult::DosError},
        {"one file, No at the third disk", 0, nullptr, {true, true, false}, ArchiveResult::Aborted},
        {"volumes, a disk beyond them taken", 4 * MinimumVolumeSize, "Disk3", {true, true, true}, ArchiveResult::DosError},
        {"volumes, No at the third disk", 2 * MinimumVolumeSize, nullptr, {true, true, false}, ArchiveResult::Aborted},
    };
    const auto db = books();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(archive).removeRecursively();
        ASSERT_EQ(backup(c.earlierVolumeSize).code, 0);
        if (c.taken) {
            QFile file(QDir(archive).filePath(QString::fromLatin1(c.taken)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        const auto before = treeBytes(archive);
        ScriptedPrompter prompter;
        prompter.answers = c.answers;
        EXPECT_EQ(backUpBooks(*db, archive, MinimumVolumeSize, prompter).result, c.result);
        EXPECT_TRUE(treeBytes(archive) == before) << "the archive folder changed";
        if (c.taken)
            QFile::remove(QDir(archive).filePath(QString::fromLatin1(c.taken)));
        const CliRun restored = restore();
        EXPECT_EQ(restored.code, 0) << restored.err.toStdString();
    }
}

TEST_F(BackupRestore, AVolumeBelowTheSmallestSizeIsRefusedBeforeAnythingIsWritten)
{
    for (const qint64 size : {qint64(1), MinimumVolumeSize - 1}) {
        SCOPED_TRACE(size);
        const CliRun r = backup(size);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("VolumeTooSmall:"))) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(archive));
    }
}

TEST_F(BackupRestore, TraditionallyEncryptedArchivesStillRestore)
{
    const QString before = everyTable();
    zipBooksWith("TULK");
    ASSERT_EQ(batch(R"({"op":"account.add","code":"1091","name":"Later Float","type":"15"})").code, 0);
    const CliRun r = restore();
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(everyTable(), before);
}

TEST_F(BackupRestore, AnArchiveOfAnOlderDataVersionIsUpgraded)
{
    zipBooksWith("TULK", [](const QString &copy) {
        Database::openFolder(QFileInfo(copy).path(), loadTableDefinitions())->exec(QStringLiteral("UPDATE company SET Ver = '2.90'"));
    });
    const CliRun r = runJson({QStringLiteral("restore"), QStringLiteral("--from"), archive});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.json().value(QStringLiteral("upgraded_from")).toString(), QStringLiteral("2.90"));
    const auto db = books(); // the result reads through the connection
    SqlResult ver = db->exec(QStringLiteral("SELECT Ver FROM company"));
    ASSERT_TRUE(ver.next());
    EXPECT_EQ(ver.value(0).toString(), QStringLiteral("2.91"));
}

TEST_F(BackupRestore, RefusedWhileAnotherWorkstationHasTheBooks)
{
    ASSERT_EQ(backup().code, 0);
    const auto otherBooks = books();
    WorkstationLock other(*otherBooks);
    ASSERT_TRUE(other.open());
    for (const CliRun &r : {backup(), restore()}) {
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("MoreUser:"))) << r.err.toStdString();
    }
}

TEST_F(BackupRestore, ABackupTakenWhileVouchersArePostedRestoresToConsistentBooks)
{
    QByteArray vouchers;
    for (int i = 0; i < 150; ++i)
        vouchers += QStringLiteral(R"({"op":"voucher.add","kind":"transfer","date":"2026-03-%1","lines":[{"account":"8100","dr":"%2"},{"account":"1020","cr":"%2"},{"account":"4000","cr":"1"},{"account":"1090","dr":"1"}]})"
                                   "\n")
                        .arg(i % 28 + 1, 2, 10, QChar(u'0'))
                        .arg(i + 1)
                        .toUtf8();
    QProcess posting;
    posting.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tamrik-cli")),
                  QStringList{QStringLiteral("--data"), data, QStringLiteral("--today"), QStringLiteral("2026-03-15")}
                      + supervisorLogon() + QStringList{QStringLiteral("batch")});
    ASSERT_TRUE(posting.waitForStarted());
    posting.write(vouchers);
    posting.closeWriteChannel();

    const auto db = books();
    ScriptedPrompter prompter;
    QStringList archives;
    do {
        const QString folder = dir.filePath(QStringLiteral("during%1").arg(archives.size()));
        ASSERT_EQ(backUpBooks(*db, folder, 0, prompter).result, ArchiveResult::Done);
        archives << folder;
    } while (!posting.waitForFinished(50));
    ASSERT_EQ(posting.exitCode(), 0);
    ASSERT_GE(archives.size(), 2);

    for (const QString &folder : archives) {
        SCOPED_TRACE(folder.toStdString());
        const auto restored = Database::openFolder(dir.filePath(QStringLiteral("restored-") + QFileInfo(folder).fileName()),
                                                   loadTableDefinitions());
        Session session;
        ASSERT_EQ(restoreBooks(*restored, session, folder, prompter).result, ArchiveResult::Done);
        EXPECT_TRUE(ledgerIsConsistent(*restored, 12));
    }
}

} // namespace
