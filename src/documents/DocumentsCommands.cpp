/*
 * Wires the document features of the main window: file drops on several main-window controls, each
 * filed under its own name prefix; the notes, toolbox and drag-bar menu commands; and the floating
 * drag bar. Every drop goes through filer, which calls documents::fileDocuments with the program
 * state, the record and RecordCommands' patient-folder step. The bar is built on first use by
 * bar(), and whether it is wanted is kept in m_barWanted. It is placed under Form1 or frm_DOSSIER
 * whenever the focus window changes, and an event filter on the main window hides it on close and
 * while the window is minimised or maximised.
 */
#include "documents/DocumentsCommands.h"

#include "core/CommandBinding.h"
#include "core/OpenRecord.h"
#include "documents/DocumentsExplorer.h"
#include "documents/DragBar.h"
#include "documents/Filing.h"
#include "documents/FrmDIR.h"
#include "documents/Memos.h"
#include "documents/MoveWindow.h"
#include "platform/Clock.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "records/RecordCommands.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QWindow>

namespace documents {

namespace {

// Windows under which the bar docks when they become active.
bool docksBar(const QWidget* w)
{
    // Matched by exact object name.
    return w && (w->objectName() == QStringLiteral("Form1") || w->objectName() == QStringLiteral("frm_DOSSIER"));
}

} // namespace

DocumentsCommands::DocumentsCommands(OpenRecord& record, RecordCommands& commands)
    : QObject(record.mainWindow())
    , m_record(record)
    , m_commands(commands)
{
    setObjectName(QStringLiteral("DocumentsCommands"));
    connectMainTargets();
    connectMenus();
    // Kept for eventFilter, which compares every watched object against it.
    m_mainWindow = record.mainWindow();
    m_mainWindow->installEventFilter(this);
    // The new focus window is ignored; placeBar looks up the active window itself.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { placeBar(); });
}

void DocumentsCommands::connectMainTargets()
{
    QWidget* main = m_record.mainWindow();
    const FileHandler file = filer();
    // Each pair is a control's object name and the prefix given to the files dropped on it.
    const std::pair<const char*, const char*> fixed[] = {{"CN", "NUQUE_"},        {"LCC", "LCC_"},
                                                         {"Label_DPA", "ACC_"},   {"rr_MS", "TRIPLO-TEST_"},
                                                         {"DT_DDG", "DDG_"},      {"Toolbar2", "OBS_"}};
    for (const auto& [name, prefix] : fixed)
        acceptFileDrops(main->findChild<QWidget*>(QString::fromLatin1(name)), QString::fromLatin1(prefix), file);
    // The ultrasound's gestational age and today's, as they read at the moment of the drop.
    if (auto* label = main->findChild<QLabel*>(QStringLiteral("label_sa_cn")))
        acceptFileDrops(label, [label] { return label->text(); }, file);
    // The status bar's drops take the text of its "SA" panel, read at the moment of the drop.
    acceptFileDrops(main->findChild<QWidget*>(QStringLiteral("StatusBar1")),
                    [this] { return m_record.statusPanel(QStringLiteral("SA")); }, file);
}

void DocumentsCommands::connectMenus()
{
    if (QAction* view = m_record.command(QStringLiteral("mnu_VIEW_DRAG"))) {
        view->setEnabled(true);
        // triggered passes the command's checked state, which becomes the bar's shown state.
        connect(view, &QAction::triggered, this, &DocumentsCommands::toggleBar);
    }
    connectCommand(m_record.command(QStringLiteral("mnu_FILE_NOTES")), this, [this] {
        ProgramState& state = m_record.state();
        // The patient folder step runs first when no folder name is known; state is a reference,
        // so the values read next are those left after the step.
        if (state.patientFolderName.isEmpty())
            m_commands.patientFolderStep();
        openRecordNotes(state.dataFolder, state.patientFolderName, state.workFolder);
    });
    connectCommand(m_record.command(QStringLiteral("mnuNOTES")), this, [] {
        // completeBaseName keeps everything before the last dot: "a.b.exe" gives "a.b".
        const QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        openPracticeNotes(practiceNotesPath(paths::programFolder(), base), clock_service::now());
    });
    // The hidden maintenance menu: the toolbox set for a migration.
    connectCommand(m_record.command(QStringLiteral("mnuMove_T21")), this, [this] {
        const ProgramState& s = m_record.state();
        // Work folder's *.T21 files on one side, every file of the data folder on the other.
        openToolbox(s.workFolder, QStringLiteral("*.T21"), s.dataFolder, QStringLiteral("*"));
    });
    connectCommand(m_record.command(QStringLiteral("mnu_DEBUG")), this, [this] {
        openToolbox(paths::programFolder(), QStringLiteral("*.ini"), m_record.state().configFolder, QStringLiteral("*"));
    });
}

void DocumentsCommands::fileDocuments(const QStringList& files, const QString& prefix)
{
    // The folder step is handed over as a callable, so filing runs it only when it needs it; the
    // move progress is shown over the main window.
    documents::fileDocuments(files, prefix, m_record.state(), m_record.record(),
                             [this] { return m_commands.patientFolderStep(); }, progressMove(m_record.mainWindow()));
}

FileHandler DocumentsCommands::filer()
{
    // The handler captures this, so it must not be called once this object is gone.
    return [this](const QStringList& files, const QString& prefix) { fileDocuments(files, prefix); };
}

void DocumentsCommands::openMemo(const QString& topic)
{
    // Memos need the patient folder itself; the state is read again after the step.
    if (m_record.state().patientFolder.isEmpty())
        m_commands.patientFolderStep();
    const ProgramState& state = m_record.state();
    documents::openMemo(state.patientFolder, state.recordName, topic, state.workFolder);
}

std::function<void(const QString&)> DocumentsCommands::memoOpener()
{
    return [this](const QString& topic) { openMemo(topic); };
}

void DocumentsCommands::openLastFiled(const QString& prefix)
{
    Ouvre_DOC(prefix, m_record.record().view(), m_record.state());
}

DocumentsExplorer* DocumentsCommands::openExplorer(const QString& folder, const QString& caption)
{
    // Parented to the main window; the callback it receives brings the main window back.
    auto* explorer = new DocumentsExplorer(m_record.mainWindow(), folder, caption, [this] { m_record.showMainWindow(); });
    explorer->show();
    explorer->activateWindow();
    return explorer;
}

DragBar* DocumentsCommands::bar()
{
    // Made when first shown: a window nobody opens costs nothing at start-up.
    if (!m_bar)
        m_bar = new DragBar(m_record.mainWindow(), filer(), [this](const QString& prefix) { openLastFiled(prefix); });
    return m_bar;
}

void DocumentsCommands::showBar(bool shown)
{
    // Recorded even when hiding, since eventFilter reads it before showing the bar again.
    m_barWanted = shown;
    if (shown) {
        bar();
        // Placed before it is shown, so it appears in its docked position.
        placeBar();
        m_bar->show();
    } else if (m_bar) {
        m_bar->hide();
    }
}

void DocumentsCommands::toggleBar(bool shown)
{
    showBar(shown);
    // Only the menu toggle saves the choice: "1" or "0" under AFFICHER / FENETRE_DRAG-DOC in the
    // program's INI file; showBar alone saves nothing.
    api_Profiles::writeIni(QStringLiteral("AFFICHER"), QStringLiteral("FENETRE_DRAG-DOC"),
                           shown ? QStringLiteral("1") : QStringLiteral("0"), m_record.state().appIniFile);
}

void DocumentsCommands::placeBar()
{
    QWidget* active = QApplication::activeWindow();
    // When the active window is neither of the two, the bar stays where it is.
    if (m_bar && docksBar(active))
        m_bar->placeUnder(active);
}

void DocumentsCommands::openToolbox(const QString& source, const QString& sourcePattern, const QString& target,
                                    const QString& targetPattern)
{
    // Parented to the main window, which owns it from here on.
    auto* toolbox = new FrmDIR(m_record.mainWindow());
    toolbox->setFolders(source, sourcePattern, target, targetPattern);
    toolbox->show();
}

bool DocumentsCommands::eventFilter(QObject* watched, QEvent* event)
{
    // Only the main window's events matter, and only once the bar exists.
    if (watched == m_mainWindow && m_bar) {
        if (event->type() == QEvent::Close) {
            // Closing the main window closes the bar, whatever the close decides.
            m_barWanted = false;
            m_bar->hide();
        } else if (event->type() == QEvent::WindowStateChange && m_barWanted) {
            // Shown beside a window in its normal state only.
            const Qt::WindowStates state = m_mainWindow->windowState();
            // Minimised or maximised hides it; back in the normal state it shows again, since
            // m_barWanted is still set.
            m_bar->setVisible(!(state & (Qt::WindowMinimized | Qt::WindowMaximized)));
        }
    }
    // No event is consumed, so the main window still handles its own close and state changes.
    return QObject::eventFilter(watched, event);
}

} // namespace documents
