#pragma once
// Writing a report file whole, so that a failed write never leaves a partial report behind.
#include <QByteArray>
#include <QString>

namespace reports {

// Writes `bytes` to `path`, replacing the file in one step. A missing folder, an existing file
// that is read-only (no owner-write bit) or a write that fails (full disk) leaves any old file
// as it was. Returns why the file could not be written; empty on success.
QString writeReportFile(const QString& path, const QByteArray& bytes);

} // namespace reports
