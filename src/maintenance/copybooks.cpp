#include "maintenance/copybooks.h"

#include "shell/workstationlock.h"
#include "store/database.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

namespace {

QString canonicalFolder(const QString &folder)
{
    const QFileInfo info(folder);
    return info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
}

bool sameBooks(const Database &books, const Database &target)
{
    if (books.onServer() != target.onServer())
        return false;
    if (books.onServer())
        return books.location().compare(target.location(), Qt::CaseInsensitive) == 0;
    return canonicalFolder(books.location()) == canonicalFolder(target.location());
}

} // namespace

BooksCopyOutcome copyBooksTo(Database &books, const QString &targetName, bool replace)
{
    BooksCopyOutcome outcome;
    const bool onServer = Database::isServerUrl(targetName);
    if (!onServer && canonicalFolder(targetName) == canonicalFolder(books.location())) {
        outcome.result = BooksCopyOutcome::Result::SameBooks; // refused before the folder is touched
        return outcome;
    }
    const std::unique_ptr<Database> target = onServer ? Database::openUrl(targetName, books.sharedCatalogue())
                                                      : Database::openFolder(targetName, books.sharedCatalogue());
    outcome.target = target->location();
    if (sameBooks(books, *target)) {
        outcome.result = BooksCopyOutcome::Result::SameBooks;
        return outcome;
    }
    WorkstationLock lock(*target); // nobody works in the target's books while they are filled
    if (!lock.open() || !lock.tryExclusive()) {
        outcome.result = BooksCopyOutcome::Result::TargetInUse;
        return outcome;
    }
    if (!replace && holdsBooks(*target)) {
        outcome.result = BooksCopyOutcome::Result::TargetHoldsBooks;
        return outcome;
    }
    outcome.copy = copyTables(books, *target);
    return outcome;
}
