#pragma once
// The one place where the program creates and replaces files and creates folders.
//
// Patients' files are kept from other accounts: a file the program creates gets mode 0660 and a
// folder 0770 (the group keeps access, so a practice can share a work folder through a group).
// A file that is replaced keeps what it had: its mode, its group, its owner where the system
// allows it (root), and its POSIX ACL. The replace makes a new file under the old name, so
// another hard link to the old file keeps the old content.
#include <QByteArray>
#include <QString>

namespace filewrites {

constexpr unsigned kFileMode = 0660;
constexpr unsigned kFolderMode = 0770;

// Replaces (or creates) the file at `path` with `bytes` in one step: a temporary file in the same
// folder, flushed to disk, renamed over the old name. Refused, with the file left alone, where
// filechecks::writeRefusal refuses. Returns why nothing was written; empty on success.
QString replace(const QString& path, const QByteArray& bytes);

// Creates the file at `path` with `bytes`, never replacing an existing one: `exists` is set (and
// nothing written) when something already has that name. Returns why nothing was written.
QString createNew(const QString& path, const QByteArray& bytes, bool* exists = nullptr);

// Creates one folder level (mode 0770); true when a folder is there afterwards.
bool makeFolder(const QString& path);
// Removes the temporary copies a replace of `path` left when its process was killed
// ("<name>.Ab12Cd" beside it); regular files of that exact shape only.
void removeLeftTemporaries(const QString& path);
// Creates the folder and its missing parents (each mode 0770); true when it is there afterwards.
bool makePath(const QString& path);

// "Impossible d'écrire dans le fichier : <path>" with the reason in brackets; a reason that
// already ends with the path (" : <path>") is not made to name it twice.
QString notWrittenText(const QString& path, const QString& why);

} // namespace filewrites
