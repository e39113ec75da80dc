#pragma once
// What a path may be before the program reads or writes it. A record, INI, list, index or report
// file comes from a shared folder that other programs and people fill: a symbolic link there
// could send a write to any file of the user's, and a FIFO or a device would block a read.
#include <QByteArray>
#include <QString>

#include <optional>

namespace filechecks {

// Why the program must not write at `path`; empty when it may. Refused: a symbolic link (the link
// itself is looked at, never its target), anything that is not a regular file (folder, FIFO,
// device, socket) and a read-only file (owner-write bit clear). A missing path may be written.
// The text names the path.
QString writeRefusal(const QString& path);

// The bytes of a regular file (a link to one is read). A FIFO, device or folder is refused
// without ever waiting on it; nullopt with `error` naming the path when the file is missing,
// refused or unreadable.
std::optional<QByteArray> readRegularFile(const QString& path, QString* error = nullptr);

// True when `path` is a regular file or a link to one; a FIFO or device is not.
bool isReadableFile(const QString& path);

// Why nothing may be written in `folder`, at or below the work folder `root`: a symbolic link
// on the way from the root (the root itself excluded) that leads outside the root, or nowhere.
// A link that resolves inside the root is followed. Also refused: a folder that does not lie
// below the root. Empty when `root` is empty or does not exist (no rule to apply), or when the
// folder may be written. The text names the link.
QString linkEscape(const QString& folder, const QString& root);

// True when `path`, every link followed, is `folder` or lies below it (both must exist).
bool liesWithin(const QString& path, const QString& folder);

} // namespace filechecks
