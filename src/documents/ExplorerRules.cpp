/*
 * Turns an option's caption into the list's wildcard and a file name into its viewer, using string
 * tests alone.
 */
#include "documents/ExplorerRules.h"

namespace documents {

QString filterPattern(const QString& caption)
{
    return caption == QStringLiteral("Tous") ? QStringLiteral("*") : QStringLiteral("*.") + caption;
}

Viewer viewerFor(const QString& fileName)
{
    // A name of four characters or fewer is compared whole: "a.pd" gives None, and ".jpeg" ends in
    // "JPEG", which also gives None.
    const QString end = fileName.right(4).toUpper();
    if (end == QStringLiteral(".PDF"))
        return Viewer::Pdf;
    if (end == QStringLiteral(".JPG"))
        return Viewer::Picture;
    if (end == QStringLiteral(".AVI"))
        return Viewer::Video;
    if (end == QStringLiteral(".TXT") || end == QStringLiteral(".RTF"))
        return Viewer::Text;
    return Viewer::None;
}

} // namespace documents
