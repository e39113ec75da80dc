#include "records/RecordList.h"

#include "platform/Paths.h"

namespace records {

QStringList listRecords(const QString& workFolder)
{
    if (workFolder.isEmpty())
        return {}; // no work folder chosen: not the current folder
    return paths::listFiles(workFolder, QStringLiteral("*.T21"));
}

QString searchPattern(const QString& typedText)
{
    return u'*' + typedText + QStringLiteral("*.T21");
}

QStringList filterRecords(const QStringList& names, const QString& typedText)
{
    const QString pattern = searchPattern(typedText);
    QStringList kept;
    for (const QString& name : names) {
        if (paths::matchesPattern(name, pattern))
            kept << name;
    }
    return kept;
}

} // namespace records
