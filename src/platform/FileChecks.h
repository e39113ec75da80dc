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

// Why nothing may be written in `folder`, a folder of the work folder `root`: the part of it
// that exists, every link followed, lies outside the root, through a link below the root that
// leads outside it or nowhere (the text names that link), or simply so. A link that resolves
// inside the root is followed; the root itself may be a link. Empty when the folder may be
// written, or when `root` is empty or missing (no rule to apply).
QString linkEscape(const QString& folder, const QString& root);

// True when `path`, every link followed, is `folder` or lies below it (both must exist).
bool liesWithin(const QString& path, const QString& folder);

} // namespace filechecks
