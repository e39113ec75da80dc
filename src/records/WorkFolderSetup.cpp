/*
 * Finds the work folder at start-up, or asks for one, then creates its subfolders and records
 * their paths. setUp reads the stored folder. When none is stored, it asks with a folder picker
 * and stores the choice; if the picker is cancelled, it offers the program folder instead.
 * deriveFolders then fills the state's folder paths. Each missing folder is created, and a single
 * message lists the folders made. The paths are then written under DOSSIERS in the application INI
 * file. Failures only set the error text. setUp returns false only when the user refuses the
 * default folder.
 */
#include "records/WorkFolderSetup.h"

#include "core/ProgramState.h"
#include "platform/FileWrites.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace workfolder {

namespace {

const QString kBrowserPrompt = QStringLiteral(
    "Localiser le Dossier de Travail, ou seront consultées les Fiches 'T21' et placés les dossiers "
    "'DATA' des Patientes\r\nExemple c:\\mes dossiers\\data\\@pn");

QString defaultFolderText()
{
    return QStringLiteral(
        "Vous n'avez pas défini de dossier de travail, le chemin de l'application sera choisi par défaut\r\n"
        "Pour modifier ce chemin, utiliser le menu OUTILS puis CHEMIN\r\n"
        "\r\n"
        "Par mesure de sécurité il est conseillé de déposer ses Documents Médicaux en dehors de l'application\r\n"
        "Dans 'Mes Documents' par exemple, ou mieux dans un dossier spécial 'Mes Dossiers' par exemple\r\n"
        "\r\n"
        "Voulez vous placer vos dossiers avec votre application ?");
}

// A folder picker's answer without a trailing separator (the root "/" stays as it is).
QString withoutTrailingSeparator(QString path)
{
    // Repeated separators all go: "C:/data//" becomes "C:/data". The size check keeps the root "/"
    // as it is.
    while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}

bool isDriveRoot(const QString& path)
{
    return QDir(path).isRoot();
}

// Creates the folder when missing; the folders made are added to `created`.
void createFolder(const QString& folder, QStringList& created, QString* error)
{
    // An empty path or an existing one is skipped, so it is not listed as created.
    if (folder.isEmpty() || paths::pathExists(folder))
        return;
    // A folder that cannot be made sets the error text, and a later failure replaces an earlier
    // one.
    if (filewrites::makePath(folder))
        created << QDir::toNativeSeparators(folder);
    else if (error)
        *error = QStringLiteral("Impossible de créer le dossier %1").arg(folder);
}

// One message for every folder made at start-up.
void tellCreated(const QStringList& created)
{
    if (created.isEmpty())
        return;
    prompts::msgBox(created.join(QStringLiteral("\r\n")),
                    created.size() == 1 ? QStringLiteral("Dossier créé") : QStringLiteral("Dossiers créés"),
                    prompts::Icon::Information);
}

} // namespace

void deriveFolders(ProgramState& state, const QString& programFolder)
{
    state.dataFolder = paths::join(state.workFolder, QStringLiteral("DATA"));
    state.configFolder = paths::join(state.workFolder, QStringLiteral("CONFIG"));
    state.documentsFolder = paths::join(state.workFolder, QStringLiteral("DOCUMENTS"));
    state.templatesFolder = paths::join(state.workFolder, QStringLiteral("MODELES"));
    // APPS belongs to the program folder, not the work folder.
    state.appsFolder = paths::join(programFolder, QStringLiteral("APPS"));
}

bool setUp(ProgramState& state, const QString& programFolder, QString* error)
{
    state.workFolder = ApiRegKey::read(QStringLiteral("DOSSIER_TRAVAIL"));
    QStringList created;
    if (state.workFolder.isEmpty()) {
        // The picker starts in the home folder. Its answer loses any trailing separators before
        // the root check and the join below.
        QString chosen = withoutTrailingSeparator(prompts::service().folder(kBrowserPrompt, QDir::homePath()));
        if (chosen.isEmpty()) {
            const auto answer = prompts::msgBox(defaultFolderText(),
                                                QStringLiteral("DOSSIER PAR DEFAUT => ") + programFolder,
                                                prompts::Icon::Question, prompts::Buttons::OkCancel);
            // This is the only path that returns false; every other failure only sets `error`.
            if (answer != prompts::Answer::Ok)
                return false;
            chosen = programFolder;
        }
        // A chosen root gets "Mes Dossiers" added. A failure to create it is not reported here,
        // since `error` is null.
        if (isDriveRoot(chosen)) {
            chosen = paths::join(chosen, QStringLiteral("Mes Dossiers"));
            createFolder(chosen, created, nullptr);
        }
        state.workFolder = chosen;
        // The folder is saved under DOSSIER_TRAVAIL only when it was just chosen. A failed save
        // sets the error text but does not stop the setup.
        if (!ApiRegKey::write(QStringLiteral("DOSSIER_TRAVAIL"), state.workFolder) && error)
            *error = QStringLiteral("Impossible d'enregistrer le dossier de travail");
    }
    deriveFolders(state, programFolder);
    for (const QString& folder : {state.dataFolder, state.configFolder, state.appsFolder,
                                  state.documentsFolder, state.templatesFolder})
        createFolder(folder, created, error);
    tellCreated(created);
    // This second key is written on every start, whether the folder was read or chosen.
    if (!ApiRegKey::write(QStringLiteral("Dossier de Travail"), state.workFolder) && error)
        *error = QStringLiteral("Impossible d'enregistrer le dossier de travail");
    const QString ini = state.appIniFile;
    const QString section = QStringLiteral("DOSSIERS");
    // The four paths go in one write; the documents folder is not among them.
    const bool ok = api_Profiles::writeIniValues({{section, QStringLiteral("DOS_DATA"), state.dataFolder},
                                                  {section, QStringLiteral("DOS_CONF"), state.configFolder},
                                                  {section, QStringLiteral("DOS_MODELES"), state.templatesFolder},
                                                  {section, QStringLiteral("DOS_APPS"), state.appsFolder}},
                                                 ini);
    if (!ok && error)
        *error = QStringLiteral("Impossible d'écrire le fichier %1").arg(ini);
    // True even when `error` was set, so the caller must check the text as well.
    return true;
}

} // namespace workfolder
