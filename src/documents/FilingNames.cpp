#include "documents/FilingNames.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace documents {

QString withoutTemp(const QString& name)
{
    QString result = name;
    result.remove(QStringLiteral("TEMP"), Qt::CaseSensitive);
    return result;
}

QString entryName(const QString& typed)
{
    QString name = typed;
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    name.replace(QLatin1Char('\\'), QLatin1Char('-'));
    // A NUL would cut the name short at the system's call: the file would get another name.
    name.remove(QChar(0));
    if (name.trimmed().isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return {};
    return name;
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
