// The books are for the people of the company, not for every user of the machine: the folders
// and files the program makes for them (the data folder, the database and its side files, the
// lock file, the copies kept before an upgrade) are open to their owner and group only, whatever
// the process's umask says.
#pragma once

#include <QString>

// Creates the folder and any missing parents, each new one with rwxrwx---; true when the folder
// exists afterwards. Folders that were there already keep their permissions.
[[nodiscard]] bool makePrivateFolder(const QString &path);

// Gives a file the program has just created rw-rw----; false when that fails.
[[nodiscard]] bool makePrivateFile(const QString &path);
