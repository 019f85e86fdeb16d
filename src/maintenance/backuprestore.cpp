#include "maintenance/backuprestore.h"

#include "ledger/periods.h"
#include "maintenance/archivevolumes.h"
#include "maintenance/booksshape.h"
#include "maintenance/integrity.h"
#include "maintenance/safetycopy.h"
#include "store/database.h"
#include "store/prompter.h"
#include "store/session.h"
#include "store/tablecopy.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QString ArchivedSchema = QStringLiteral("archived");

ArchiveOutcome finished(ArchiveOutcome outcome, ArchiveDirection direction, Prompter &prompter)
{
    const Message m = archiveMessage(outcome.result, direction, outcome.detail);
    if (!m.isEmpty())
        prompter.show(m);
    return outcome;
}

ArchiveOutcome failed(ArchiveResult result, const QString &detail)
{
    ArchiveOutcome outcome;
    outcome.result = result;
    outcome.detail = detail;
    return outcome;
}

// The restored books attached to the connection as "archived" while they are checked and copied.
class AttachedBooks {
public:
    AttachedBooks(Database &db, const QString &file) : m_db(db)
    {
        m_db.exec(QStringLiteral("ATTACH DATABASE ? AS %1").arg(ArchivedSchema), {file});
    }
    ~AttachedBooks()
    {
        try {
            m_db.exec(QStringLiteral("DETACH DATABASE %1").arg(ArchivedSchema));
        } catch (const DbError &) {
            // The connection goes on working with it attached; the file is removed with its folder.
        }
    }
    AttachedBooks(const AttachedBooks &) = delete;
    AttachedBooks &operator=(const AttachedBooks &) = delete;

private:
    Database &m_db;
};

bool hasTable(Database &db, const QString &schema, const QString &name)
{
    SqlResult r = db.exec(QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE type = 'table' AND name = ?").arg(schema),
                          {name});
    return r.next() && r.value(0).toInt() > 0;
}

// Why the books of a SQLite connection cannot be restored, and how the refusal ends: damaged
// books fail their test, books of another shape are foreign. Done when they can be restored.
ArchiveOutcome unsoundBooks(Database &books)
{
    try {
        if (const QStringList problems = integrityProblems(books); !problems.isEmpty())
            return failed(ArchiveResult::TestFailed, problems.first());
        if (const QString problem = booksShapeProblem(books, QStringLiteral("main")); !problem.isEmpty())
            return failed(ArchiveResult::ForeignBooks, problem);
    } catch (const DbError &e) { // not a database at all
        return failed(ArchiveResult::TestFailed, QString::fromUtf8(e.what()));
    }
    return {};
}

QStringList schemaNames(Database &db, const QString &schema, const QString &type)
{
    QStringList names;
    SqlResult r = db.exec(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = ? AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")
                              .arg(Database::quote(schema)),
                          {type});
    while (r.next())
        names << r.value(0).toString();
    return names;
}

// Replaces every table of the books by those of the attached books, with their rows, indexes and
// row-id counters, in one transaction.
void replaceTables(Database &db)
{
    Transaction tx(db);
    for (const QString &name : schemaNames(db, QStringLiteral("main"), QStringLiteral("table")))
        db.exec(QStringLiteral("DROP TABLE main.%1").arg(Database::quote(name)));
    QList<std::pair<QString, QString>> definitions; // tables first, then their indexes
    for (const QString &type : {QStringLiteral("table"), QStringLiteral("index")}) {
        SqlResult r = db.exec(QStringLiteral("SELECT name, sql FROM %1.sqlite_master WHERE type = ? AND sql IS NOT NULL"
                                             " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid")
                                  .arg(ArchivedSchema),
                              {type});
        while (r.next())
            definitions.append({r.value(0).toString(), r.value(1).toString()});
    }
    for (const auto &[name, sql] : definitions) {
        // Only the definitions of tables and indexes are taken from the archive, never other SQL.
        static const QRegularExpression definition(QStringLiteral("^CREATE\\s+(TABLE|INDEX|UNIQUE\\s+INDEX)\\s"),
                                                    QRegularExpression::CaseInsensitiveOption);
        if (!definition.match(sql).hasMatch())
            throw DbError(DbError::Kind::Other, QStringLiteral("The archive defines %1 in a way the program does not know").arg(name));
        db.exec(sql);
        if (sql.contains(QRegularExpression(QStringLiteral("^CREATE\\s+TABLE"), QRegularExpression::CaseInsensitiveOption)))
            db.exec(QStringLiteral("INSERT INTO main.%1 SELECT * FROM %2.%1").arg(Database::quote(name), ArchivedSchema));
    }
    // Row ids go on from where the archived books left them, as if the books had never moved.
    if (hasTable(db, ArchivedSchema, QStringLiteral("sqlite_sequence"))) {
        db.exec(QStringLiteral("DELETE FROM main.sqlite_sequence"));
        db.exec(QStringLiteral("INSERT INTO main.sqlite_sequence SELECT name, seq FROM %1.sqlite_sequence").arg(ArchivedSchema));
    }
    tx.commit();
}

} // namespace

ArchiveOutcome backUpBooks(Database &db, const QString &folder, qint64 volumeSize, Prompter &prompter,
                           const ArchiveProgress &progress)
{
    constexpr ArchiveDirection direction = ArchiveDirection::Backup;
    if (volumeSize != 0 && volumeSize < MinimumVolumeSize)
        return finished(failed(ArchiveResult::VolumeTooSmall, QString::number(MinimumVolumeSize / 1024)), direction, prompter);
    if (!prompter.confirm(Message::byKey(u"InsertFirstDisk").with(folder)))
        return failed(ArchiveResult::Cancelled, {});
    QTemporaryDir work;
    if (!work.isValid())
        return finished(failed(ArchiveResult::DosError, work.errorString()), direction, prompter);
    const QString copy = work.filePath(BooksEntryName);
    try {
        copyDatabaseTo(db, copy);
    } catch (const DbError &e) {
        return finished(failed(ArchiveResult::DosError, QString::fromUtf8(e.what())), direction, prompter);
    }
    const QString archive = work.filePath(ArchiveFileName);
    const ZipOutcome zipped = writeBooksArchive(copy, archive, progress);
    if (zipped.result != ArchiveResult::Done)
        return finished(failed(zipped.result, zipped.detail), direction, prompter);
    const VolumeOutcome written = writeVolumes(archive, folder, volumeSize, [&](int disk) {
        return prompter.confirm(Message::byKey(u"InsertDiskNo").with(QString::number(disk)));
    });
    ArchiveOutcome outcome = failed(written.result, written.detail);
    outcome.volumes = written.volumes;
    outcome.archiveBytes = QFileInfo(archive).size();
    return finished(outcome, direction, prompter);
}

ArchiveOutcome restoreBooks(Database &db, Session &session, const QString &folder, Prompter &prompter,
                            const ArchiveProgress &progress)
{
    constexpr ArchiveDirection direction = ArchiveDirection::Restore;
    if (!prompter.confirm(Message::byKey(u"InsertRestoreDisk").with(folder)))
        return failed(ArchiveResult::Cancelled, {});
    QTemporaryDir work;
    if (!work.isValid())
        return finished(failed(ArchiveResult::DosError, work.errorString()), direction, prompter);
    const QString archive = work.filePath(ArchiveFileName);
    const VolumeOutcome joined = joinVolumes(folder, archive, [&] {
        return prompter.confirm(Message::byKey(u"InsertLastDisk"));
    });
    if (joined.result != ArchiveResult::Done)
        return finished(failed(joined.result, joined.detail), direction, prompter);
    const QString books = work.filePath(BooksEntryName);
    const ZipOutcome unzipped = readBooksArchive(archive, books, progress, joined.nextDiskMayBeMissing, joined.volumes + 1);
    if (unzipped.result != ArchiveResult::Done)
        return finished(failed(unzipped.result, unzipped.detail), direction, prompter);

    // The unpacked books are checked, and brought up to the current data version, where they lie:
    // the books in use are touched only by the one transaction that replaces them whole.
    std::unique_ptr<Database> archived;
    try {
        archived = Database::openFolder(work.path(), db.sharedCatalogue());
    } catch (const DbError &e) { // not a database at all
        return finished(failed(ArchiveResult::TestFailed, QString::fromUtf8(e.what())), direction, prompter);
    }
    ArchiveOutcome outcome = unsoundBooks(*archived);
    if (outcome.result != ArchiveResult::Done)
        return finished(outcome, direction, prompter);
    outcome.volumes = joined.volumes;
    outcome.archiveBytes = QFileInfo(archive).size();
    outcome.upgrade = upgradeOldVersion(*archived, session);
    outcome.upgrade.backupFile.clear(); // a copy of the unpacked books, gone with the work folder
    outcome.safetyCopy = takeSafetyCopy(db, QStringLiteral("restore"));
    if (db.onServer()) {
        copyTables(*archived, db);
    } else {
        archived.reset(); // closed before the books' own connection reads the file
        const AttachedBooks attached(db, books);
        replaceTables(db);
    }
    session.periodCount = periods::periodCount(db); // the restored year may have other periods
    return finished(outcome, direction, prompter);
}
