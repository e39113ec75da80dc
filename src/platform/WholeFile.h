#pragma once
// Writing a file whole (a report, a list, a pasted document), so that a failed write never leaves
// a partial file behind.
#include <QByteArray>
#include <QString>

namespace wholefile {

// Writes `bytes` to `path`, replacing the file in one step. A missing folder, an existing file
// that is read-only (no owner-write bit) or a write that fails (full disk) leaves any old file
// as it was. Returns why the file could not be written; empty on success.
QString write(const QString& path, const QByteArray& bytes);

} // namespace wholefile
