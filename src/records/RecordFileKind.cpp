/*
 * Decides whether a file or its bytes form a record file by looking only at section header lines.
 * isRecordFile reads the file without waiting and hands its bytes to isRecordContent, which uses
 * sectionOf to get each lower-cased section name.
 */
#include "records/RecordFileKind.h"

#include "platform/FileChecks.h"
#include "platform/Paths.h"


namespace records {

namespace {

// The section name of a "[name]" line (blanks around allowed), lower-cased; empty otherwise.
QByteArray sectionOf(QByteArray line)
{
    line = line.trimmed();
    // A lone "[" is too short; "[]" passes and gives an empty name.
    if (line.size() < 2 || !line.startsWith('[') || !line.endsWith(']'))
        return {};
    return line.mid(1, line.size() - 2).trimmed().toLower();
}

} // namespace

bool isRecordContent(const QByteArray& bytes)
{
    bool identity = false;
    bool index = false;
    for (const QByteArray& line : bytes.split('\n')) {
        const QByteArray section = sectionOf(line);
        // A [T21] section settles it at once, whatever other sections the file holds.
        if (section == "t21")
            return true;
        identity = identity || section == "identite";
        index = index || section == "fichier";
    }
    return identity && !index;
}

bool isRecordFile(const QString& path)
{
    const std::optional<QByteArray> bytes = filechecks::readRegularFile(paths::resolveCase(path));
    return bytes && isRecordContent(*bytes);
}

QString notARecordText(const QString& path)
{
    return QStringLiteral("Ce fichier n'est pas une fiche T21 :\r\n") + path;
}

} // namespace records
