#include "documents/FilingNames.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace documents {

QString withoutTemp(const QString& name)
{
    QString result = name;
    result.remove(QStringLiteral("TEMP"), Qt::CaseSensitive);
    return result;
}

namespace {

// The longest name of one entry on the usual Linux file systems, in bytes.
constexpr qsizetype kNameMax = 255;

QString asEntry(const QString& typed)
{
    QString name = typed;
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    name.replace(QLatin1Char('\\'), QLatin1Char('-'));
    // A NUL would cut the name short at the system's call: the file would get another name.
    name.remove(QChar(0));
    return name;
}

} // namespace

QString entryRefusal(const QString& typed)
{
    const QString name = asEntry(typed);
    if (name.trimmed().isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return QStringLiteral("Nom de fichier refusé : %1").arg(typed);
    if (name.startsWith(QLatin1Char('.')))
        return QStringLiteral("Un nom ne peut pas commencer par un point (le fichier serait caché) : %1").arg(typed);
    if (const qsizetype bytes = QFile::encodeName(name).size(); bytes > kNameMax)
        return QStringLiteral("Nom trop long (%1 octets, %2 au plus) : %3").arg(bytes).arg(kNameMax).arg(typed);
    return {};
}

QString entryName(const QString& typed)
{
    return entryRefusal(typed).isEmpty() ? asEntry(typed) : QString();
}

QString entryPath(const QString& folder, const QString& entry)
{
    if (folder.isEmpty() || entry.isEmpty())
        return {};
    const QString path = paths::join(folder, entry);
    const QString parent = QFileInfo(QDir::cleanPath(path)).path();
    return parent == QDir::cleanPath(folder) ? path : QString();
}

} // namespace documents
