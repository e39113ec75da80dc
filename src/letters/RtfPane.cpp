/*
 * Shows an RTF file in a text pane only when its size is within kLargestShownRtf and it can be
 * read. Otherwise a warning or error box explains why, and the pane keeps its text.
 */
#include "letters/RtfPane.h"

#include "platform/FileChecks.h"
#include "platform/Prompts.h"
#include "platform/RtfReader.h"

#include <QFileInfo>
#include <QTextEdit>

namespace letters {

// For example, 3145728 bytes gives "3,0 Mo, 2 Mo au plus", with a comma as the decimal mark.
QString tooLargeToShow(const QString& path, qint64 bytes)
{
    return QStringLiteral("Ce document est trop volumineux pour être affiché ici (%1 Mo, %2 Mo au plus) : "
                          "ouvrez-le avec le traitement de texte.\r\n%3")
        .arg(QString::number(double(bytes) / (1024 * 1024), 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')))
        .arg(kLargestShownRtf / (1024 * 1024))
        .arg(path);
}

bool loadRtfInto(QTextEdit* pane, const QString& path)
{
    // A missing file reports size 0 and passes this check, so readRegularFile reports the missing
    // file.
    const qint64 size = QFileInfo(path).size();
    if (size > kLargestShownRtf) {
        prompts::msgBox(tooLargeToShow(path, size), QString(), prompts::Icon::Warning);
        return false;
    }
    QString error;
    const std::optional<QByteArray> bytes = filechecks::readRegularFile(path, &error);
    if (!bytes) {
        prompts::msgBox(error, QString(), prompts::Icon::Error);
        return false;
    }
    rtf::read(*bytes, pane->document());
    return true;
}

} // namespace letters
