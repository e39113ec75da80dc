/*
 * Reads the record file once: an empty path gives an empty IniText without touching the disk, and
 * a missing or unreadable file gives empty bytes.
 */
#include "model/IniText.h"

#include "platform/FileChecks.h"
#include "platform/Paths.h"

namespace model {

IniText IniText::fromFile(const QString& path)
{
    if (path.isEmpty())
        return {};
    return IniText(filechecks::readRegularFile(paths::resolveCase(path)).value_or(QByteArray()));
}

} // namespace model
