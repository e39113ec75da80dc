#pragma once
// Writing a file whole (a report, a list, a pasted document), so that a failed write never leaves
// a partial file behind.
#include <QByteArray>
#include <QString>

namespace wholefile {

// Writes `bytes` to `path`, replacing the file in one step (filewrites::replace: a new file gets
// mode 0660, a replaced one keeps its mode, group and ACL). A missing folder, a symbolic link,
// anything but a regular file, an existing file that is read-only (no owner-write bit) or a
// write that fails (full disk) leaves whatever is at the path as it was. Returns why the file
// could not be written, naming the path; empty on success.
QString write(const QString& path, const QByteArray& bytes);

} // namespace wholefile
