#include "core/PastedDocument.h"

#include "platform/FileWrites.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace pasteddoc {

namespace {

// Far more pastes in one second than a person makes; past it, something else is wrong.
constexpr int kMostNumbers = 1000;

// True when a file of that name exists in the folder in any case (".txt" is the same name).
bool nameTaken(const QString& folder, const QString& name)
{
    const QString path = paths::join(folder, name);
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink() || paths::resolveCase(path) != path;
}

} // namespace

QString proposedName(const QDateTime& now)
{
    return QStringLiteral("DOC_") + now.toString(QStringLiteral("_yyyy-MM-dd_HHmmss")) + QStringLiteral(".TXT");
}

QString numberedName(const QString& name, int n)
{
    if (n <= 1)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString suffix = QStringLiteral("_") + QString::number(n);
    return dot < 0 ? name + suffix : name.left(dot) + suffix + name.mid(dot);
}

Written writeNew(const QString& folder, const QString& name, const QByteArray& bytes)
{
    Written result;
    if (!QFileInfo(folder).isDir()) {
        result.error = QStringLiteral("Le dossier n'existe pas : ") + QDir::toNativeSeparators(folder);
        return result;
    }
    for (int n = 1; n <= kMostNumbers; ++n) {
        const QString candidate = numberedName(name, n);
        if (nameTaken(folder, candidate))
            continue;
        const QString path = paths::join(folder, candidate);
        bool exists = false;
        result.error = filewrites::createNew(path, bytes, &exists);
        if (result.error.isEmpty()) {
            result.path = path;
            return result;
        }
        if (!exists) // another program took the name meanwhile: the next one is tried
            return result;
    }
    result.error = QStringLiteral("Trop de documents de ce nom : ") + QDir::toNativeSeparators(paths::join(folder, name));
    return result;
}

} // namespace pasteddoc
