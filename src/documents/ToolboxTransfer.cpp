/*
 * Runs the toolbox's copy and delete steps file by file, each name joined to the source and the
 * target folder.
 */
#include "documents/ToolboxTransfer.h"

#include "documents/VerifiedMove.h"
#include "platform/Paths.h"

#include <QFile>

namespace documents {

TransferResult copyMissing(const QString& source, const QStringList& names, const QString& target)
{
    TransferResult result;
    for (const QString& name : names) {
        const QString to = paths::join(target, name);
        // A name already present is never overwritten; it is listed as skipped.
        if (paths::pathExists(to)) {
            result.skipped << name;
            continue;
        }
        if (const QString error = copyVerified(paths::join(source, name), to); !error.isEmpty())
            result.failures << error;
        else
            result.copied << name;
    }
    return result;
}

QStringList deleteCopied(const QString& source, const QStringList& names, const QString& target)
{
    QStringList kept;
    // Walking backwards and prepending keeps the kept names in their given order.
    for (auto it = names.crbegin(); it != names.crend(); ++it) {
        const QString from = paths::join(source, *it);
        const QString to = paths::resolveCase(paths::join(target, *it));
        // A source that is the target itself is kept, since deleting it would delete the only
        // copy.
        if (sameFile(from, to) || !sameContent(from, to) || !QFile::remove(from))
            kept.prepend(*it);
    }
    return kept;
}

} // namespace documents
