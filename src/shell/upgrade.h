// Bringing a data folder to the current table structure and data version when it is opened.
// A new folder is filled with empty tables; an older one is rebuilt to the definitions, its
// trading documents' discount rates are copied onto their stock-journal lines, and the company
// record is stamped with the current data version. Before an existing database is rebuilt, a
// copy of it is kept in the folder's "backup" folder, so an upgrade never costs the books.
#pragma once

#include "books/companyrecord.h"
#include "maintenance/safetycopy.h"

#include <QString>
#include <functional>

class Database;
struct Session;

// Copies of the database kept before upgrades; older ones are removed.
inline constexpr int KeptUpgradeBackups = KeptSafetyCopies;

// Called as the work goes on: position (0-based), count, and what is being done (a table name).
using UpgradeProgress = std::function<void(int, int, const QString &)>;

// True for a stamp that compares byte-wise at or below "2.90"; an empty stamp qualifies.
[[nodiscard]] bool isOldDataVersion(const QString &ver);

// The stamp of the company record (the first in key order); empty when there is no record or
// no company table.
[[nodiscard]] QString storedDataVersion(Database &db);

// Copies the database, consistently and while it stays in use, to backup/tamrik-YYYYMMDD-HHMMSS.sqlite
// inside its data folder and keeps only the newest copies. Returns the copy's path; throws DbError
// when the copy cannot be made.
QString backUpBeforeUpgrade(Database &db, int keep = KeptUpgradeBackups);

// Creates the missing tables and rebuilds every existing one to the definitions, keeping the
// records. When the database already holds tables, they are first backed up; the copy's path is
// returned (empty when there was nothing to keep).
QString UpgradeData(Database &db, const UpgradeProgress &progress = {});

// Version 2.90 -> 2.91: every stock-journal line takes the discount rates of the document with
// its bill number (sales invoices, sales returns, purchases, vendor returns, in that order, so the
// last of them wins when numbers are shared), and every stock item without a large-unit
// quantity gets 1. All or nothing.
void CopyTotalDiscountToStockJnl(Database &db, const UpgradeProgress &progress = {});

// Writes the current data version into the company record (a new record when there is none),
// with the session's "system updating" flag set only while it does.
void stampDataVersion(Database &db, Session &session);

// What opening did to the folder.
struct UpgradeOutcome {
    enum class Reason { None, FolderCreated, NewFolder, OldVersion };
    Reason reason = Reason::None;
    QString versionBefore; // the stamp found, for OldVersion
    QString backupFile;    // the copy made before the rebuild, when one was made

    // The folder held no books before: it was created or filled with empty tables.
    [[nodiscard]] bool newBooks() const { return reason == Reason::FolderCreated || reason == Reason::NewFolder; }
};

// The conditions of opening a data folder, in order: a folder that did not exist, or one with
// fewer than three tables, is filled (no stamp is written: the first company record brings it);
// a database at an old data version is rebuilt, converted and stamped. Anything else is left alone.
UpgradeOutcome upgradeOnOpening(Database &db, Session &session, bool folderExisted,
                                const UpgradeProgress &progress = {});

// The version test alone, as a restored backup needs it.
UpgradeOutcome upgradeOldVersion(Database &db, Session &session, const UpgradeProgress &progress = {});
