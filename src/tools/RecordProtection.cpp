/*
 * Builds a file pattern from a typed filter, lists the matching records of a folder, sets or
 * clears their read-only attribute, counts the read-only ones and formats the console's count
 * messages. Callers list with listedRecords and pass those names back to setRecordsProtected or
 * protectedRecords, which join each name to the same folder.
 */
#include "tools/RecordProtection.h"

#include "platform/Paths.h"

namespace tools {

QString protectionPattern(const QString& typed)
{
    // Works on a copy, so the caller's text keeps its ";": "A;B" gives "*AB*.T21".
    QString text = typed;
    text.remove(u';');
    return QStringLiteral("*") + text + QStringLiteral("*.T21");
}

QStringList listedRecords(const QString& folder, const QString& typed)
{
    // An empty folder gives an empty list without any listing.
    if (folder.isEmpty())
        return {};
    return paths::listFiles(folder, protectionPattern(typed));
}

int setRecordsProtected(const QString& folder, const QStringList& names, bool readOnly)
{
    for (const QString& name : names)
        paths::setReadOnly(paths::join(folder, name), readOnly);
    // The count is the list's size, whether or not each file was changed.
    return int(names.size());
}

QStringList protectedRecords(const QString& folder, const QStringList& names)
{
    QStringList found;
    for (const QString& name : names)
        if (paths::isReadOnly(paths::join(folder, name)))
            found << name;
    return found;
}

QString lockedMessage(int count)
{
    return QString::number(count) + QStringLiteral(" fichiers verrouillés");
}

QString unlockedMessage(int count)
{
    return QString::number(count) + QStringLiteral(" fichiers déverrouillés");
}

QString protectedCountMessage(int protectedCount, int listed)
{
    return QString::number(protectedCount) + QStringLiteral(" fichiers verrouillés sur ")
        + QString::number(listed);
}

} // namespace tools
