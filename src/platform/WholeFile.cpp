#include "platform/WholeFile.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace wholefile {

QString write(const QString& path, const QByteArray& bytes)
{
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("Le dossier n'existe pas : ") + QDir::toNativeSeparators(folder);
    if (target.isDir())
        return QStringLiteral("Un dossier porte déjà ce nom");
    // The bits decide, not the kernel: a write as root would succeed on a protected file.
    if (target.exists() && paths::isReadOnly(path))
        return QStringLiteral("Le fichier est protégé en écriture");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace wholefile
