/*
 * Keeps per-user key/value settings in one INI section and leaves parsing and writing to
 * api_Profiles. The file path is rebuilt from the configuration home at every call. write()
 * creates the folder first.
 */
#include "platform/Settings.h"

#include "platform/FileWrites.h"
#include "platform/Ini.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace ApiRegKey {

namespace {

QString section()
{
    return QStringLiteral("VELMARINE");
}

} // namespace

QString filePath()
{
    return paths::join(paths::xdgConfigHome(), QStringLiteral("CORVANE/VELMARINE.ini"));
}

QString read(const QString& key, const QString& defaultValue)
{
    // A missing key or file yields defaultValue.
    return api_Profiles::findIni(section(), key, filePath()).value_or(defaultValue);
}

bool write(const QString& key, const QString& value)
{
    const QString path = filePath();
    filewrites::makePath(QFileInfo(path).absolutePath());
    return api_Profiles::writeIni(section(), key, value, path);
}

bool remove(const QString& key)
{
    return api_Profiles::deleteKey(section(), key, filePath());
}

bool deleteSection()
{
    return api_Profiles::deleteSection(section(), filePath());
}

} // namespace ApiRegKey
