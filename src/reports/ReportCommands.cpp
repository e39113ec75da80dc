/*
 * Connects the main window's report menu and toolbar actions to handlers that build reports from
 * the open record's snapshot. The text report goes to the clipboard, the HTML sheets go into the
 * patient folder, and the HPRIM file goes to a path the user chooses. The writing commands share
 * one sequence: get a record name (asking when there is none), settle the path with case
 * resolution, confirm replacing an existing file, write, then mark the record clean and open the
 * file. A cancel or failure at any step returns before markClean, so the record's unsaved state is
 * kept. Printing is handed to the form and the shared printer.
 */
#include "reports/ReportCommands.h"

#include "core/CommandBinding.h"
#include "core/OpenRecord.h"
#include "platform/Desktop.h"
#include "platform/FileChecks.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "platform/Print.h"
#include "platform/Prompts.h"
#include "platform/WholeFile.h"
#include "records/RecordCommands.h"
#include "records/RecordNamePrompt.h"
#include "reports/HprimReport.h"
#include "reports/HtmlReport.h"
#include "reports/TextReport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QWidget>

using prompts::Answer;
using prompts::Buttons;
using prompts::Icon;

namespace {

const QString kReplaceQuestion = QStringLiteral("Ce fichier existe déja ! , voulez vous le remplacer ?");
const QString kWriteFailedTitle = QStringLiteral("ECRITURE IMPOSSIBLE");

} // namespace

// Parenting to the main window ties this object's lifetime to it. The commands are connected at
// once, so they work as soon as construction ends.
ReportCommands::ReportCommands(OpenRecord& form, RecordCommands* records)
    : QObject(form.mainWindow())
    , m_form(form)
    , m_records(records)
{
    setObjectName(QStringLiteral("ReportCommands"));
    connectCommands();
}

void ReportCommands::connectCommands()
{
    // Menu entries are looked up by name, and toolbar entries by their key under "Toolbar1/".
    auto bind = [this](QAction* a, void (ReportCommands::*slot)()) { connectCommand(a, this, slot); };
    auto menu = [this](const char* name) { return m_form.command(QString::fromLatin1(name)); };
    auto tool = [this](const char* key) { return m_form.command(QStringLiteral("Toolbar1/") + QString::fromLatin1(key)); };
    bind(menu("mnuClipCOPY"), &ReportCommands::copyToClipboard);
    bind(tool("Copier"), &ReportCommands::copyToClipboard);
    bind(menu("mnuHTML"), &ReportCommands::htmlBeforeTripleTest);
    bind(menu("mnuHTML_TRIPLO"), &ReportCommands::htmlAfterTripleTest);
    if (QAction* hprim = menu("mnuExpHPRIM")) {
        // The entry is not shown in the menu, yet F8 must reach it: a hidden action takes no
        // shortcut, so it leaves the menu and lives, shown, on the window itself.
        for (QObject* holder : hprim->associatedObjects())
            if (auto* m = qobject_cast<QMenu*>(holder))
                m->removeAction(hprim);
        hprim->setVisible(true);
        m_form.mainWindow()->addAction(hprim);
        bind(hprim, &ReportCommands::exportHprim);
    }
    bind(menu("mnuPrintFORM"), &ReportCommands::printForm);
    bind(tool("Imprimer"), &ReportCommands::printForm);
    bind(menu("mnu_Print_Config"), &ReportCommands::printSetup);
}

// The text is built once, so the clipboard receives exactly what the user saw in the confirmation
// box.
void ReportCommands::copyToClipboard()
{
    const QString text = reports::textReport(m_form.snapshot());
    const Answer answer = prompts::msgBox(text, QStringLiteral("COPIER LES CALCULS DANS LE PRESSE PAPIER"),
                                          Icon::Question, Buttons::OkCancel);
    if (answer == Answer::Ok) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(text);
        // The values went to the other software: closing the window no longer asks whether
        // to save them. A cancelled report leaves the record as it was.
        m_form.record().markClean();
    }
}

void ReportCommands::htmlBeforeTripleTest()
{
    writeHtmlSheet(&reports::htmlBeforeTripleTest, &reports::htmlBeforeTripleTestFileName);
}

void ReportCommands::htmlAfterTripleTest()
{
    writeHtmlSheet(&reports::htmlAfterTripleTest, &reports::htmlAfterTripleTestFileName);
}

// A stored name, after stripNul, is returned without asking. Only a non-empty answer is stored, so
// a cancelled prompt will ask again next time.
QString ReportCommands::requireRecordName(const QString& proposed)
{
    ProgramState& state = m_form.state();
    const QString current = api_Profiles::stripNul(state.recordName);
    if (!current.isEmpty())
        return current;
    const QString answer = records::askRecordName(proposed);
    if (!answer.isEmpty())
        state.recordName = answer;
    return answer;
}

// No prompt appears when the file is absent. A refusal is followed by a notice that the save was
// cancelled.
bool ReportCommands::mayReplace(const QString& path, const QString& recordName)
{
    if (!paths::fileExists(path))
        return true;
    if (prompts::msgBox(kReplaceQuestion, recordName, Icon::Warning, Buttons::OkCancel) == Answer::Ok)
        return true;
    prompts::msgBox(QStringLiteral("Annulée"), QStringLiteral("SAUVEGARDE"), Icon::Information);
    return false;
}

// wholefile::write signals success with an empty reason. Any other text is shown under the path
// with native separators.
bool ReportCommands::writeReport(const QString& path, const QByteArray& bytes)
{
    const QString reason = wholefile::write(path, bytes);
    if (reason.isEmpty())
        return true;
    prompts::msgBox(QDir::toNativeSeparators(path) + QStringLiteral("\r\n\r\n") + reason, kWriteFailedTitle, Icon::Error);
    return false;
}

// Order matters here: the name comes first because the file name is derived from it. The folder
// must be settled before the path is built. The user confirms the path before the replace
// question, and the write happens only after both.
void ReportCommands::writeHtmlSheet(SheetBuilder sheet, NameBuilder fileName)
{
    const QString name = requireRecordName(QStringLiteral("NOM"));
    if (name.isEmpty())
        return;
    ProgramState& state = m_form.state();
    if (state.patientFolder.isEmpty() && m_records) {
        // Without a patient folder the sheet has nowhere to go: say why and stop.
        const QString error = m_records->patientFolderStep();
        // State is checked again after the step, since the step is what fills patientFolder. Its
        // returned text becomes the shown reason, or a generic message if it is empty.
        if (state.patientFolder.isEmpty()) {
            prompts::msgBox(error.isEmpty() ? QStringLiteral("Dossier du patient non défini") : error,
                            kWriteFailedTitle, Icon::Error);
            return;
        }
    }
    // Any non-empty text from linkEscape for the patient and work folders blocks the write and is
    // shown as the reason.
    if (const QString escape = filechecks::linkEscape(state.patientFolder, state.workFolder); !escape.isEmpty()) {
        prompts::msgBox(escape, kWriteFailedTitle, Icon::Error);
        return;
    }
    // An existing sheet whose name differs only by case is the same sheet.
    const QString path = paths::resolveCase(paths::join(state.patientFolder, fileName(name)));
    if (prompts::msgBox(path, QStringLiteral("FEUILLE A IMPRIMER ?"), Icon::Question, Buttons::OkCancel) != Answer::Ok)
        return;
    if (!mayReplace(path, name))
        return;
    if (!writeReport(path, sheet(m_form.snapshot())))
        return;
    // The record is marked clean only once the bytes are written, then the sheet is opened with
    // the shell.
    m_form.record().markClean();
    desktop::shellOpen(path);
}

// Unlike the HTML sheets, the export does not need a patient folder. It proposes a file in the
// patient folder, or the work folder when there is none.
void ReportCommands::exportHprim()
{
    const QString name = requireRecordName(QStringLiteral("SANS NOM"));
    if (name.isEmpty())
        return;
    const ProgramState& state = m_form.state();
    const QString folder = state.patientFolder.isEmpty() ? state.workFolder : state.patientFolder;
    const QString proposed = paths::join(folder, reports::hprimProposedFileName(name));
    const QString chosen = prompts::service().saveFile(
        QStringLiteral("Veuillez entrez le NOM du fichier HPRIM de Sauvegarde"), proposed, QStringLiteral("*.HPM"));
    if (chosen.isEmpty())
        return;
    // Case resolution comes after the default extension is applied, so the replace check sees an
    // existing file that differs only by case.
    const QString path = paths::resolveCase(reports::hprimPathWithDefaultExtension(chosen));
    if (!mayReplace(path, name))
        return;
    if (!writeReport(path, reports::hprimFile(m_form.snapshot())))
        return;
    m_form.record().markClean();
    desktop::openText(path);
}

void ReportCommands::printForm()
{
    m_form.printMainWindow();
}

void ReportCommands::printSetup()
{
    prompts::service().pageSetup(printing::sharedPrinter());
}
