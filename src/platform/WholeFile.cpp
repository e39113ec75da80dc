/*
 * Checks that the target's folder exists, returning a French message naming it in native form if
 * not, then hands the write to filewrites::replace.
 */
#include "platform/WholeFile.h"

#include "platform/FileWrites.h"

#include <QDir>
#include <QFileInfo>

namespace wholefile {

QString write(const QString& path, const QByteArray& bytes)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("Le dossier n'existe pas : ") + QDir::toNativeSeparators(folder);
    return filewrites::replace(path, bytes);
}

} // namespace wholefile
