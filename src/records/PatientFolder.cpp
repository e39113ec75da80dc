/*
 * Creates the data folder and the patient folder one level at a time, then writes the patient's
 * identity and the time of the step into the folder's _INDEX.INI. A link on the way that leads
 * outside the work folder stops the step before anything is created through it. Any failure before
 * the write returns with only `error` set.
 */
#include "records/PatientFolder.h"

#include "model/TextForms.h"
#include "platform/FileChecks.h"
#include "platform/FileWrites.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "records/RecordNaming.h"

#include <QDir>
#include <QFileInfo>

namespace records {

namespace {

// Creates one folder level; true when a folder is there afterwards.
bool ensureFolder(const QString& path)
{
    // A folder that already exists is accepted as it is, without any write.
    if (QFileInfo(path).isDir())
        return true;
    return filewrites::makeFolder(path);
}

QString cannotCreate(const QString& path)
{
    return QStringLiteral("Impossible de créer le dossier : ") + path;
}

} // namespace

PatientFolderResult runPatientFolderStep(const QString& dataFolder, const QString& nom,
                                         const QString& prenom, const QDate& birthDate,
                                         const QDateTime& now)
{
    PatientFolderResult result;
    // An empty data folder fails at once, with no path resolved.
    if (dataFolder.isEmpty()) {
        result.error = QStringLiteral("Dossier DATA non défini");
        return result;
    }
    const QString data = paths::resolveCase(dataFolder);
    // The data folder is the work folder's DATA: a link on the way may lead only inside it.
    const QString workFolder = QFileInfo(QDir::cleanPath(data)).path();
    // The check runs before any creation, so no folder is ever made through an escaping link.
    if (const QString escape = filechecks::linkEscape(data, workFolder); !escape.isEmpty()) {
        result.error = escape;
        return result;
    }
    if (!ensureFolder(data)) {
        result.error = cannotCreate(data);
        return result;
    }
    const QString name = patientFolderName(nom, prenom, birthDate);
    // An identity that yields no folder name fails the step, and the message shows the nom and
    // prenom given.
    if (name.isEmpty()) {
        result.error = QStringLiteral("Nom de dossier patient incorrect : ") + nom + u' ' + prenom;
        return result;
    }
    const QString folder = paths::resolveCase(paths::join(data, name));
    // The patient folder is checked again, since the folder named by the name part could itself be
    // a link.
    if (const QString escape = filechecks::linkEscape(folder, workFolder); !escape.isEmpty()) {
        result.error = escape;
        return result;
    }
    if (!ensureFolder(folder)) {
        result.error = cannotCreate(folder);
        return result;
    }
    // The name is taken from the resolved path, so it keeps the spelling of a case variant that
    // already exists.
    result.folderName = QFileInfo(folder).fileName();
    result.folder = folder;

    const QString index = paths::join(folder, QStringLiteral("_INDEX.INI"));
    const QString section = QStringLiteral("IDENTITE");
    // The write's outcome is only recorded: `error` stays empty, so ok() is still true when the
    // index is not written.
    result.indexWritten = api_Profiles::writeIniValues(
        {{section, QStringLiteral("NOM"), nom},
         {section, QStringLiteral("PRENOM"), prenom},
         {section, QStringLiteral("DATE_NAISS"), textforms::dateText(birthDate)},
         {QStringLiteral("FICHIER"), QStringLiteral("DATE"), textforms::dateTimeText(now)}},
        index);
    return result;
}

} // namespace records
