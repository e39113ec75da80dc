#include "records/RecordFileKind.h"

#include "platform/Paths.h"

#include <QFile>

namespace records {

namespace {

// The section name of a "[name]" line (blanks around allowed), lower-cased; empty otherwise.
QByteArray sectionOf(QByteArray line)
{
    line = line.trimmed();
    if (line.size() < 2 || !line.startsWith('[') || !line.endsWith(']'))
        return {};
    return line.mid(1, line.size() - 2).trimmed().toLower();
}

} // namespace

bool isRecordFile(const QString& path)
{
    QFile file(paths::resolveCase(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool identity = false;
    bool index = false;
    while (!file.atEnd()) {
        const QByteArray section = sectionOf(file.readLine(4096));
        if (section == "t21")
            return true;
        identity = identity || section == "identite";
        index = index || section == "fichier";
    }
    return identity && !index;
}

QString notARecordText(const QString& path)
{
    return QStringLiteral("Ce fichier n'est pas une fiche T21 :\r\n") + path;
}

} // namespace records
