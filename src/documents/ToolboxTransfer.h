#pragma once
// The toolbox's two steps for moving every file of one folder into another: copy those the
// target lacks, then delete the sources. A source is deleted only when the target holds the same
// bytes, so a file whose copy was skipped (another file of that name in the target) or failed is
// never lost.
#include <QString>
#include <QStringList>

namespace documents {

struct TransferResult {
    QStringList copied;   // names copied
    QStringList skipped;  // names already in the target, left as they are
    QStringList failures; // one description per file not copied
};

// Copies each named file of `source` into `target` unless a file of that name (any case) is there.
TransferResult copyMissing(const QString& source, const QStringList& names, const QString& target);

// Deletes, from the last to the first, each named file of `source` whose copy in `target` holds the
// same bytes. Returns the names kept.
QStringList deleteCopied(const QString& source, const QStringList& names, const QString& target);

} // namespace documents
