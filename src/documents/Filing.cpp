#include "documents/Filing.h"

#include "model/PregnancyRecord.h"

#include "core/ProgramState.h"
#include "model/TextForms.h"
#include "documents/FilingNames.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/FileWrites.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"

#include <QFileInfo>

using prompts::Answer;
using prompts::Buttons;
using prompts::Icon;

namespace documents {

namespace {

const QString kSection = QStringLiteral("DOCUMENTS");

QString failure(const QString& description, const QString& source, const QString& target)
{
    return description + QStringLiteral("\nSOURCE=") + source + QStringLiteral("\nCIBLE=") + target;
}

enum class Step { Moved, Failed, Cancelled };

// One file to its target: the replace question when a file of that name is there (any case),
// then the verified move.
Step moveOne(const QString& source, const QString& wantedTarget, const CopyFunction& copy, FilingResult& result)
{
    QString target = wantedTarget;
    if (paths::pathExists(target)) {
        target = paths::resolveCase(target);
        if (!sameFile(source, target)
            && prompts::msgBox(QStringLiteral("Ce fichier existe déjà, voulez vous le remplacer ?"), target, Icon::Warning,
                               Buttons::OkCancel)
                != Answer::Ok)
            return Step::Cancelled;
    }
    if (const QString error = moveVerified(source, target, copy); !error.isEmpty()) {
        result.failures << failure(error, source, target);
        return Step::Failed;
    }
    result.moved << target;
    return Step::Moved;
}

void writeLog(const QString& prefix, model::PregnancyRecord& record, FilingResult& result)
{
    const QString last = result.moved.isEmpty() ? QString() : result.moved.last();
    QList<api_Profiles::IniValue> values{{kSection, textforms::dateTimeText(clock_service::now()), last}};
    // The opener of a target looks its last document up under the target's prefix.
    if (!last.isEmpty() && !prefix.isEmpty())
        values.append({kSection, prefix, last});
    QString error;
    result.logged = record.setValues(values, &error);
    if (!result.logged)
        result.failures << failure(error, last, QString());
}

} // namespace

FilingResult fileDocuments(const QStringList& files, const QString& prefix, ProgramState& state,
                           model::PregnancyRecord& record, const std::function<QString()>& patientFolderStep,
                           const CopyFunction& copy)
{
    FilingResult result;
    const QString title = QStringLiteral("DEPLACER_DOC");
    const QString stepError = patientFolderStep ? patientFolderStep() : QString();
    const QString folder = state.patientFolder;
    if (!stepError.isEmpty() || folder.isEmpty()) {
        prompts::msgBox(stepError.isEmpty() ? QStringLiteral("Pas de dossier patient") : stepError, title, Icon::Error);
        return result;
    }
    bool cancelled = false;
    if (files.size() == 1) {
        const QString source = files.first();
        const QString answer = prompts::inputBox(QStringLiteral("Corriger le Nom de ce fichier"), state.recordName,
                                                 prefix + QFileInfo(source).fileName());
        if (answer.isEmpty())
            return result;
        const QString target = entryPath(folder, entryName(withoutTemp(answer)));
        if (target.isEmpty())
            result.failures << failure(QStringLiteral("Nom de fichier refusé : %1").arg(answer), source, folder);
        else
            cancelled = moveOne(source, target, copy, result) == Step::Cancelled;
        if (cancelled)
            return result;
    } else {
        const QString answer = prompts::inputBox(
            QStringLiteral("Corriger le Préfixe de ce(s) %1 fichier(s)").arg(files.size()), prefix, prefix);
        if (answer.isEmpty())
            return result;
        QString subfolder = entryPath(folder, entryName(answer));
        if (!subfolder.isEmpty() && paths::pathExists(subfolder))
            subfolder = paths::resolveCase(subfolder);
        // A link there could lead anywhere: the subfolder must be a real folder of the patient's.
        if (subfolder.isEmpty() || QFileInfo(subfolder).isSymLink() || !filewrites::makeFolder(subfolder)) {
            result.failures << failure(QStringLiteral("Dossier refusé : %1").arg(answer), files.value(0), folder);
        } else {
            for (const QString& source : files) {
                const QString target = entryPath(subfolder, entryName(withoutTemp(QFileInfo(source).fileName())));
                if (target.isEmpty()) {
                    result.failures << failure(QStringLiteral("Nom de fichier refusé"), source, subfolder);
                    continue;
                }
                if (moveOne(source, target, copy, result) == Step::Cancelled) {
                    cancelled = true;
                    break;
                }
            }
        }
    }
    // A cancelled replace ends the routine; the files moved before it are still logged.
    if (!cancelled || !result.moved.isEmpty())
        writeLog(prefix, record, result);
    if (!cancelled)
        desktop::service().exploreFolder(folder);
    if (!result.failures.isEmpty())
        prompts::msgBox(result.failures.join(QStringLiteral("\n\n")), title, Icon::Error);
    return result;
}

QString lastFiled(const QString& prefix, const model::IniText& record)
{
    return record.text(kSection, prefix, QStringLiteral("?"));
}

void Ouvre_DOC(const QString& prefix, const model::IniText& record)
{
    const QString path = lastFiled(prefix, record);
    if (paths::fileExists(path)) {
        desktop::shellOpen(paths::resolveCase(path));
        return;
    }
    prompts::msgBox(prefix + QStringLiteral("\n\nUtilisez le bouton [DOCS] de la barre latérale\n"
                                            "Pour explorer les documents contenus dans le dossier du patient"),
                    QStringLiteral("Document inexistant ou Erreur de chemin !!!"), Icon::Information);
}

} // namespace documents
