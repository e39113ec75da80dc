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
    QStringList kept;
    static const QString extension = QStringLiteral(".T21");
    if (typedText.contains(u'*') || typedText.contains(u'?') || typedText.contains(u';')) {
        const QString pattern = searchPattern(typedText);
        for (const QString& name : names) {
            if (paths::matchesPattern(name, pattern))
                kept << name;
        }
        return kept;
    }
    // Without wildcards the pattern means: the text anywhere before the final ".T21".
    for (const QString& name : names) {
        if (name.endsWith(extension, Qt::CaseInsensitive)
            && QStringView(name).chopped(extension.size()).contains(typedText, Qt::CaseInsensitive))
            kept << name;
    }
    return kept;
}

} // namespace records
