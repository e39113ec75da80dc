/*
 * Files dropped documents into the patient folder, logs them in the pregnancy record, and opens
 * the last document filed under a prefix. fileDocuments sets aside records, runs the caller's
 * patient-folder step and checks the folder. It then asks for a name (one file) or a subfolder
 * (several files) and moves each file through moveOne, which asks before replacing an existing
 * file. writeLog stores the last moved path in section DOCUMENTS, under the time and under the
 * prefix; lastFiled and Ouvre_DOC read that prefix entry back. Failures are gathered and shown in
 * one box at the end.
 */
#include "documents/Filing.h"

#include "model/PregnancyRecord.h"

#include "core/ProgramState.h"
#include "model/TextForms.h"
#include "documents/FilingNames.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/FileChecks.h"
#include "platform/FileWrites.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "records/RecordFileKind.h"

#include <QFileInfo>

using prompts::Answer;
using prompts::Buttons;
using prompts::Icon;

namespace documents {

namespace {

// writeLog and lastFiled both use this section, so the key a target writes is the key its opener
// reads.
const QString kSection = QStringLiteral("DOCUMENTS");

// For example, failure(error, source, target) gives three lines: the error, then "SOURCE=" and the
// source, then "CIBLE=" and the target.
QString failure(const QString& description, const QString& source, const QString& target)
{
    return description + QStringLiteral("\nSOURCE=") + source + QStringLiteral("\nCIBLE=") + target;
}

// Failed ends only that file, while Cancelled ends the whole filing routine.
enum class Step { Moved, Failed, Cancelled };

// A record dropped on a target would leave the program without its file (and another
// patient's record would land in this patient's folder): records are opened, never filed.
bool isRecord(const QString& path, const ProgramState& state)
{
    // Records are a few kilobytes: a scan or a film is not read through to find out.
    constexpr qint64 kLargestRecord = 4 << 20;
    // kLargestRecord is 4 MiB. The suffix test and the same-file test come first; only a file
    // within the size limit is read to check whether it is a record.
    const QFileInfo info(path);
    return info.suffix().compare(QStringLiteral("t21"), Qt::CaseInsensitive) == 0
           || (!state.recordFile.isEmpty() && sameFile(path, state.recordFile))
           || (info.size() <= kLargestRecord && records::isRecordFile(path));
}

// The dropped files less the records, which are named in one message.
QStringList withoutRecords(const QStringList& files, const ProgramState& state, const QString& title)
{
    // Each file goes to exactly one of the two lists, in the order dropped.
    QStringList kept;
    QStringList refused;
    for (const QString& file : files)
        (isRecord(file, state) ? refused : kept) << file;
    if (!refused.isEmpty())
        prompts::msgBox(QStringLiteral("Une fiche T21 n'est pas un document : elle n'est pas classée et reste à sa place.\n"
                                       "Pour l'ouvrir, utilisez Fichier - Ouvrir.\n\n")
                            + refused.join(QLatin1Char('\n')),
                        title, Icon::Warning);
    return kept;
}

// One file to its target: the replace question when a file of that name is there (any case),
// then the verified move.
Step moveOne(const QString& source, const QString& wantedTarget, const MoveFunction& move, FilingResult& result)
{
    // resolveCase gives the existing file's own spelling, so the question names that file and the
    // move replaces it. A source already at its target is not asked about.
    QString target = wantedTarget;
    if (paths::pathExists(target)) {
        target = paths::resolveCase(target);
        if (!sameFile(source, target)
            && prompts::msgBox(QStringLiteral("Ce fichier existe déjà, voulez vous le remplacer ?"), target, Icon::Warning,
                               Buttons::OkCancel)
                != Answer::Ok)
            return Step::Cancelled;
    }
    if (const QString error = move(source, target); !error.isEmpty()) {
        // cancelledText is the move's marker for the user's cancel, and is told apart from a real
        // error by comparing the text.
        if (error == cancelledText())
            return Step::Cancelled; // the user's "Annuler": the source stays, nothing to report
        result.failures << failure(error, source, target);
        return Step::Failed;
    }
    // The moved targets keep the order of the moves, so the last one is the one writeLog records.
    result.moved << target;
    return Step::Moved;
}

// Writes the current date and time as a key whose value is the last moved path, which is empty
// when nothing moved. With a prefix such as "MORPHO_" and a moved file, it also writes
// DOCUMENTS/MORPHO_ with that path. result.logged holds the outcome of setValues.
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

// The returned result lists the moved targets, the failures, and whether the log was written. A
// caller can pass givenMove to replace moveVerified.
FilingResult fileDocuments(const QStringList& dropped, const QString& prefix, ProgramState& state,
                           model::PregnancyRecord& record, const std::function<QString()>& patientFolderStep,
                           const MoveFunction& givenMove)
{
    FilingResult result;
    const QString title = QStringLiteral("DEPLACER_DOC");
    const QStringList files = withoutRecords(dropped, state, title);
    // Returns early only when every dropped file was a record; the warning naming them has already
    // been shown.
    if (files.isEmpty() && !dropped.isEmpty())
        return result;
    const MoveFunction move = givenMove ? givenMove : [](const QString& source, const QString& target) {
        return moveVerified(source, target);
    };
    // The step runs after the records are set aside and may set state.patientFolder, which is read
    // only after it.
    const QString stepError = patientFolderStep ? patientFolderStep() : QString();
    const QString folder = state.patientFolder;
    if (!stepError.isEmpty() || folder.isEmpty()) {
        prompts::msgBox(stepError.isEmpty() ? QStringLiteral("Pas de dossier patient") : stepError, title, Icon::Error);
        return result;
    }
    // A non-empty text from linkEscape means the folder leads out of the work folder through a
    // link, and nothing is filed.
    if (const QString escape = filechecks::linkEscape(folder, state.workFolder); !escape.isEmpty()) {
        prompts::msgBox(escape, title, Icon::Error);
        return result;
    }
    bool cancelled = false;
    // One file: the name question is titled with the record name and proposes the prefix plus the
    // file's name. For example, "DDG_" with "scan.pdf" gives "DDG_scan.pdf". An empty answer ends
    // the routine with nothing logged.
    if (files.size() == 1) {
        const QString source = files.first();
        const QString answer = prompts::inputBox(QStringLiteral("Corriger le Nom de ce fichier"), state.recordName,
                                                 prefix + QFileInfo(source).fileName());
        if (answer.isEmpty())
            return result;
        const QString name = withoutTemp(answer);
        const QString target = entryPath(folder, entryName(name));
        // An empty path means the name was refused. The refusal is recorded, and the routine still
        // goes on to log and to open the folder.
        if (target.isEmpty())
            result.failures << failure(entryRefusal(name), source, folder);
        else
            cancelled = moveOne(source, target, move, result) == Step::Cancelled;
        if (cancelled)
            return result;
    } else {
        // Several files: the answer names a subfolder of the patient folder, in which the files
        // keep their own names. For example, three files dropped on "ECHO_" ask about "ECHO_" for
        // "ce(s) 3 fichier(s)".
        const QString answer = prompts::inputBox(
            QStringLiteral("Corriger le Préfixe de ce(s) %1 fichier(s)").arg(files.size()), prefix, prefix);
        if (answer.isEmpty())
            return result;
        QString subfolder = entryPath(folder, entryName(answer));
        // An existing subfolder is used with its own case.
        if (!subfolder.isEmpty() && paths::pathExists(subfolder))
            subfolder = paths::resolveCase(subfolder);
        // A link there could lead anywhere: the subfolder must be a real folder of the patient's.
        if (subfolder.isEmpty() || QFileInfo(subfolder).isSymLink() || !filewrites::makeFolder(subfolder)) {
            const QString refusal = entryRefusal(answer);
            result.failures << failure(refusal.isEmpty() ? QStringLiteral("Dossier refusé : %1").arg(answer) : refusal,
                                       files.value(0), folder);
        } else {
            // A refused name skips only that file; a cancelled replace stops the remaining files,
            // and those already moved stay moved.
            for (const QString& source : files) {
                const QString name = withoutTemp(QFileInfo(source).fileName());
                const QString target = entryPath(subfolder, entryName(name));
                if (target.isEmpty()) {
                    result.failures << failure(entryRefusal(name), source, subfolder);
                    continue;
                }
                if (moveOne(source, target, move, result) == Step::Cancelled) {
                    cancelled = true;
                    break;
                }
            }
        }
    }
    // A cancelled replace ends the routine; the files moved before it are still logged.
    if (!cancelled || !result.moved.isEmpty())
        writeLog(prefix, record, result);
    // The patient folder is opened on the desktop only when no replace was cancelled.
    if (!cancelled)
        desktop::service().exploreFolder(folder);
    // All failures are joined into one box, each separated by a blank line.
    if (!result.failures.isEmpty())
        prompts::msgBox(result.failures.join(QStringLiteral("\n\n")), title, Icon::Error);
    return result;
}

// Returns the path last logged under `prefix`, or "?" when the prefix has no entry.
QString lastFiled(const QString& prefix, const model::IniText& record)
{
    return record.text(kSection, prefix, QStringLiteral("?"));
}

// Returns an empty string when the path lies within the patient folder or the work folder. An
// empty folder setting admits nothing.
QString openRefusal(const QString& path, const ProgramState& state)
{
    for (const QString& folder : {state.patientFolder, state.workFolder})
        if (!folder.isEmpty() && filechecks::liesWithin(path, folder))
            return {};
    return QStringLiteral("Ce document n'est ni dans le dossier du patient ni dans le dossier de travail : "
                          "il n'est pas ouvert.\n\n")
           + path;
}

// Opens the prefix's last logged document with the desktop program, but only when it exists and
// lies within an allowed folder. The folder check is made on the resolved spelling of the path; a
// missing file gives a box that names the prefix.
void Ouvre_DOC(const QString& prefix, const model::IniText& record, const ProgramState& state)
{
    const QString path = lastFiled(prefix, record);
    if (paths::fileExists(path)) {
        const QString existing = paths::resolveCase(path);
        if (const QString refusal = openRefusal(existing, state); !refusal.isEmpty()) {
            prompts::msgBox(refusal, QStringLiteral("Document refusé"), Icon::Warning);
            return;
        }
        desktop::shellOpen(existing);
        return;
    }
    prompts::msgBox(prefix + QStringLiteral("\n\nUtilisez le bouton [DOCS] de la barre latérale\n"
                                            "Pour explorer les documents contenus dans le dossier du patient"),
                    QStringLiteral("Document inexistant ou Erreur de chemin !!!"), Icon::Information);
}

} // namespace documents
