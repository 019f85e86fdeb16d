// Finding and opening the data folder: the folder named on the command line (used as given),
// else "Data" beside the program, or the user's own data folder when the program's folder is
// read-only. Opening connects the database with the table definitions beside the program, brings
// new and old folders up to date and fills the session's data path and period count.
#pragma once

#include "shell/upgrade.h"

#include <QString>
#include <memory>
#include <stdexcept>

class Catalogue;
class Database;
class Prompter;
class WorkstationLock;
struct Session;

// A file the program cannot work without is missing or unusable.
class DataFolderError : public std::runtime_error {
public:
    explicit DataFolderError(const QString &text) : std::runtime_error(text.toStdString()) {}
};

// The table definitions "Createdb.txt"; throws DataFolderError when they are missing or malformed.
[[nodiscard]] std::shared_ptr<const Catalogue> loadTableDefinitions();

struct DataFolderChoice {
    QString path;
    bool existed = false;
    QString notice; // why the user's data folder is used instead of the program's, else empty
};

// The folder given, unchanged; without one, "Data" beside the program, or the user's data folder
// when that cannot be created or written. A folder that was given is never swapped for another.
[[nodiscard]] DataFolderChoice chooseDataFolder(const QString &given);

struct OpenedBooks {
    OpenedBooks();
    OpenedBooks(OpenedBooks &&) noexcept;
    OpenedBooks &operator=(OpenedBooks &&) noexcept;
    ~OpenedBooks();

    std::unique_ptr<Database> db;
    std::unique_ptr<WorkstationLock> lock; // held shared while the books are open; goes before db
    DataFolderChoice folder;
    UpgradeOutcome upgrade;
};

// The file in a data folder whose one line is the postgresql:// address of the books (see
// Database::openUrl), so that a workstation's shortcut still names a folder. Lines starting
// with # are notes. It never holds a password.
inline constexpr const char *ServerConnectionFile = "tamrik-server.conf";

// Chooses and opens the data folder, takes this workstation's share of it, runs the upgrade
// conditions and sets the session's data folder path and period count. A postgresql:// address
// instead of a folder, or a folder with a connection file, opens the books on that server,
// filled with empty tables on first use; the data folder path is then the address. The user is
// told when the user's data folder stands in for the program's and where the copy made before an
// upgrade is. Throws DataFolderError, or DbError (Locked while another workstation holds the
// books exclusively).
OpenedBooks openDataFolder(const QString &given, Session &session, Prompter &prompter,
                           const UpgradeProgress &progress = {});
