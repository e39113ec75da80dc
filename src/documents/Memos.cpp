/*
 * Opens the memo, record-notes and practice-notes files, creating them first when missing. A
 * memo's or the record notes' path is built as one entry of its folder (entryName, entryPath) and
 * adjusted by paths::resolveCase. It is then checked by openingRefusal and created with ensureFile
 * only after that check passes; any refusal or failure shows one message and returns an empty
 * path. The practice notes are instead read, stamped at the top and written back whole before the
 * text editor opens them.
 */
#include "documents/Memos.h"

#include "model/TextForms.h"
#include "documents/FilingNames.h"
#include "platform/Desktop.h"
#include "platform/FileChecks.h"
#include "platform/FileWrites.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "platform/WholeFile.h"

#include <QFileInfo>

namespace documents {

namespace {

// Shows `error` and returns true when it is not empty, so callers chain checks with || and stop at
// the first failure.
bool reportFailure(const QString& error, const QString& title)
{
    if (error.isEmpty())
        return false;
    prompts::msgBox(error, title, prompts::Icon::Error);
    return true;
}

} // namespace

QByteArray emptyMemo()
{
    return QByteArrayLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
                             "{\\*\\generator Msftedit 5.41.15.1515;}\\viewkind4\\uc1\\pard\\f0\\fs20\\par}\r\n");
}

QString memoName(const QString& recordName, const QString& topic)
{
    return recordName + QLatin1Char('_') + topic + QStringLiteral(".RTF");
}

QString ensureFile(const QString& path, const QByteArray& content)
{
    bool exists = false;
    // A file already at `path` sets `exists`: its error is dropped and the file is reused
    // untouched.
    const QString error = filewrites::createNew(path, content, &exists);
    return exists ? QString() : error;
}

QByteArray stampedNotes(const QByteArray& earlier, const QDateTime& now)
{
    const QByteArray stamp = "[" + textforms::dateTimeText(now).toLatin1() + "]\r\n>\r\n\r\n\r\n";
    return stamp + earlier;
}

QString practiceNotesPath(const QString& programFolder, const QString& executableBaseName)
{
    return paths::join(programFolder, executableBaseName + QStringLiteral("_notes.txt"));
}

QString openingRefusal(const QString& path, const QString& workFolder)
{
    // Only the containing folder is checked here for a link leading out of the work folder; the
    // entry itself is checked next.
    if (const QString escape = filechecks::linkEscape(QFileInfo(path).path(), workFolder); !escape.isEmpty())
        return escape;
    const QFileInfo info(path);
    if (info.isSymLink())
        return QStringLiteral("Le chemin est un lien symbolique : ") + path;
    // A missing path passes, so that ensureFile may create it.
    if (info.exists() && !info.isFile())
        return QStringLiteral("Ce n'est pas un fichier ordinaire : ") + path;
    return {};
}

QString openMemo(const QString& patientFolder, const QString& recordName, const QString& topic, const QString& workFolder)
{
    // The record name may come from a record file: it must name one file of the patient folder.
    const QString path = entryPath(patientFolder, entryName(memoName(api_Profiles::stripNul(recordName), topic)));
    if (path.isEmpty()) {
        prompts::msgBox(QStringLiteral("Pas de dossier patient pour ce mémo"), QStringLiteral("MEMO"), prompts::Icon::Error);
        return {};
    }
    const QString existing = paths::resolveCase(path);
    // The refusal is checked before ensureFile, so nothing is created at a path that is refused.
    if (reportFailure(openingRefusal(existing, workFolder), QStringLiteral("MEMO"))
        || reportFailure(ensureFile(existing, emptyMemo()), QStringLiteral("MEMO")))
        return {};
    desktop::openRichText(existing);
    return existing;
}

QString openRecordNotes(const QString& dataFolder, const QString& patientFolderName, const QString& workFolder)
{
    const QString folder = entryPath(dataFolder, entryName(patientFolderName));
    const QString path = folder.isEmpty() ? QString() : paths::resolveCase(paths::join(folder, QStringLiteral("_NOTES.RTF")));
    // Unlike a memo, the record notes need the patient folder to exist already.
    if (path.isEmpty() || !paths::pathExists(folder)) {
        prompts::msgBox(QStringLiteral("Pas de dossier patient"), QStringLiteral("NOTES"), prompts::Icon::Error);
        return {};
    }
    if (reportFailure(openingRefusal(path, workFolder), QStringLiteral("NOTES"))
        || reportFailure(ensureFile(path, {}), QStringLiteral("NOTES")))
        return {};
    desktop::openRichText(path);
    return path;
}

QString openPracticeNotes(const QString& path, const QDateTime& now)
{
    const QString file = paths::resolveCase(path);
    QByteArray earlier;
    if (paths::fileExists(file)) {
        QString error;
        const auto bytes = filechecks::readRegularFile(file, &error);
        // An existing file that cannot be read as a regular file stops here, before the write that
        // would otherwise replace it with the stamp alone.
        if (reportFailure(bytes ? QString() : error, QStringLiteral("NOTES")))
            return {};
        earlier = *bytes;
    }
    if (reportFailure(wholefile::write(file, stampedNotes(earlier, now)), QStringLiteral("NOTES")))
        return {};
    desktop::openText(file);
    return file;
}

} // namespace documents
