// The right toolbar: its common rule (a named patient, a saved record, the main window hidden
// while the other window is open) and its own two buttons, "&Docs" and "&Coller-DOC".
#include "mainwindow/Form1.h"

#include "core/PastedDocument.h"
#include "core/Windows1252.h"
#include "documents/DocumentsCommands.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/FileChecks.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "records/RecordCommands.h"
#include "risk/RiskPanel.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QToolBar>

using prompts::Answer;
using prompts::Buttons;
using prompts::Icon;

namespace {

// Document viewer of the applications folder, started with the patient folder.
const QString kDocumentViewer = QStringLiteral("velmarine-documents");

} // namespace

void Form1::connectToolbar2()
{
    for (const char* key : {"Docs", "Paste", "Cal"}) {
        const QString k = QString::fromLatin1(key);
        connectCommand(toolAction(m_toolbar2, k), this, [this, k] { toolbar2Action(k); });
    }
}

bool Form1::namedPatientSavedAndHidden()
{
    const RiskWidgets& w = m_panel->widgets();
    if (w.Nom->text().isEmpty()) {
        if (prompts::msgBox(QStringLiteral("Entrez un nom"), QStringLiteral("DONNEE MANQUANTE"), Icon::Information,
                            Buttons::OkCancel) == Answer::Ok)
            w.Nom->setFocus();
        return false;
    }
    if (w.Prenom->currentText().isEmpty()) {
        if (prompts::msgBox(QStringLiteral("Entrez un Prénom"), QStringLiteral("DONNEE MANQUANTE"), Icon::Information,
                            Buttons::OkCancel) == Answer::Ok)
            w.Prenom->setFocus();
        return false;
    }
    rebuildRecordName();
    // The other window works on a saved record: a save cancelled or failed opens nothing.
    const bool hasFile = !m_state.recordFile.isEmpty() && paths::fileExists(m_state.recordFile);
    if ((!hasFile || m_record.isModified()) && m_records->saveRecord() != RecordCommands::SaveResult::Saved)
        return false;
    hide();
    return true;
}

void Form1::toolbar2Action(const QString& key)
{
    if (!namedPatientSavedAndHidden())
        return;
    if (key == QStringLiteral("Docs"))
        openDocuments();
    else if (key == QStringLiteral("Paste"))
        pasteDocument();
    else if (QAction* command = action(QStringLiteral("mnu_Ordo_CAL")); key == QStringLiteral("Cal") && command)
        command->trigger();
}

void Form1::openDocuments()
{
    showMainWindow();
    const QString viewer = paths::join(m_state.appsFolder, kDocumentViewer);
    if (paths::fileExists(viewer)) {
        // One argument as it is: quotes would reach the viewer as part of the path.
        desktop::service().startProgram(paths::resolveCase(viewer), {m_state.patientFolder});
        return;
    }
    // Without the viewer, the documents explorer opens on the patient folder.
    m_documents->openExplorer(m_state.patientFolder, m_state.patientFolder);
}

void Form1::pasteDocument()
{
    showMainWindow();
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) {
        prompts::msgBox(QStringLiteral("Le presse papier est vide !"), {}, Icon::Information);
        return;
    }
    const QString proposed = pasteddoc::proposedName(clock_service::now());
    const QString answer = prompts::inputBox(text, QStringLiteral("CREER UN RESULTAT AVEC CE TEXTE ?"), proposed);
    if (answer.isEmpty())
        return;
    // The file takes the proposed name (a typed answer only confirms), or its next free numbered
    // form. The first save of a record goes through "save as", which leaves the patient folder
    // unset.
    if (m_state.patientFolder.isEmpty())
        m_records->patientFolderStep();
    if (m_state.patientFolder.isEmpty()) {
        prompts::msgBox(QStringLiteral("Pas de dossier patient pour %1").arg(proposed), QStringLiteral("Toolbar2_buttonClick"),
                        Icon::Error);
        return;
    }
    if (const QString escape = filechecks::linkEscape(m_state.patientFolder, m_state.workFolder); !escape.isEmpty()) {
        prompts::msgBox(escape, QStringLiteral("Toolbar2_buttonClick"), Icon::Error);
        return;
    }
    // An earlier document of the same second keeps its file: this one gets the next free name.
    const pasteddoc::Written written =
        pasteddoc::writeNew(m_state.patientFolder, proposed, windows1252::encode(text + QStringLiteral("\r\n")));
    if (written.path.isEmpty()) {
        prompts::msgBox(written.error, QStringLiteral("Toolbar2_buttonClick"), Icon::Error);
        return;
    }
    const QString& path = written.path;
    desktop::openText(path);
    showMainWindow();
}
