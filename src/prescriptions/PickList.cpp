/*
 * Reads and writes pick-list files kept in the program folder. `readPickList` turns a file into
 * trimmed, non-empty entries. `closingPickList` builds what a sheet writes back when it closes,
 * and `writePickList` saves one entry per line in Windows-1252 with CR LF.
 */
#include "prescriptions/PickList.h"

#include "core/Windows1252.h"
#include "platform/FileChecks.h"
#include "platform/Paths.h"
#include "platform/WholeFile.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace prescriptions {

QString pickListPath(const QString& name)
{
    return paths::resolveCase(paths::join(paths::programFolder(), name));
}

QStringList readPickList(const QString& path)
{
    QStringList lines;
    // A missing or unnamed file gives an empty list rather than an error.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return lines;
    // Never a FIFO or a device: the read would wait for a writer.
    const auto bytes = filechecks::readRegularFile(path);
    if (!bytes)
        return lines;
    const QString text = windows1252::decode(*bytes);
    // Splitting on LF and then on CR accepts CR LF, LF and a lone CR alike; blank entries are
    // dropped.
    for (const QStringView line : QStringView(text).split(u'\n'))
        for (const QStringView piece : line.split(u'\r')) {
            const QStringView entry = piece.trimmed();
            if (!entry.isEmpty())
                lines << entry.toString();
        }
    return lines;
}

QStringList closingPickList(const QStringList& firstChoices, const QString& firstText,
                            const QString& secondText, const QString& thirdText)
{
    QStringList lines;
    // With choices {"A"}, first text "B", second "C" and third "A", the result is B, A, C: the
    // third text is dropped because it is already a choice.
    if (firstChoices.size() <= 1 && !firstText.isEmpty() && !firstChoices.contains(firstText))
        lines << firstText;
    for (const QString& choice : firstChoices)
        if (!choice.isEmpty())
            lines << choice;
    for (const QString& text : {secondText, thirdText})
        if (!text.isEmpty() && !firstChoices.contains(text))
            lines << text;
    return lines;
}

QString writePickList(const QString& path, const QStringList& lines)
{
    // A run of CR and LF characters becomes a single blank.
    static const QRegularExpression lineBreaks(QStringLiteral("[\r\n]+"));
    QString text;
    for (const QString& line : lines) {
        const QString one = QString(line).replace(lineBreaks, QStringLiteral(" ")).trimmed();
        if (!one.isEmpty())
            text += one + QStringLiteral("\r\n");
    }
    // The message from `wholefile::write` is passed back unchanged; it is empty on success.
    return wholefile::write(path, windows1252::encode(text));
}

} // namespace prescriptions
