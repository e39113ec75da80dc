/*
 * Opens the medical record window for the main window. The constructor binds both commands to
 * open() and the record's replacement to discard(). open() checks the toolbar rule first, and
 * window() builds the window once and then reuses it. The pointer is a QPointer, so it reads null
 * once the window is destroyed. discard() also clears it, so the next request builds a window for
 * the new record.
 */
#include "dossier/DossierHost.h"

#include "core/CommandBinding.h"
#include "core/OpenRecord.h"
#include "dossier/DossierWindow.h"
#include "records/RecordCommands.h"

#include <QAction>

namespace dossier {

DossierHost::DossierHost(OpenRecord& record, RecordCommands& commands, std::function<bool()> openRule)
    : QObject(record.mainWindow())
    , m_record(record)
    , m_commands(commands)
    , m_openRule(std::move(openRule))
{
    setObjectName(QStringLiteral("DossierHost"));
    connectCommand(record.command(QStringLiteral("mnuDOSSIER")), this, &DossierHost::open);
    connectCommand(record.command(QStringLiteral("Toolbar2/Dossier")), this, &DossierHost::open);
    // The window shows one record: another becoming current closes it.
    connect(&record.record(), &model::PregnancyRecord::replaced, this, &DossierHost::discard);
}

void DossierHost::open()
{
    if (m_openRule && !m_openRule())
        return;
    window()->showOnScreen();
}

DossierWindow* DossierHost::window()
{
    if (!m_window) {
        m_window = new DossierWindow(m_record, m_commands, m_openMemo);
        // Drops are wired only when the window is created, so a filer set after the first window()
        // call reaches only a later window.
        if (m_fileDocuments)
            documents::acceptFileDrops(m_window->findChild<QWidget*>(QStringLiteral("Combo1")), QStringLiteral("DIAB_"),
                                       m_fileDocuments);
    }
    return m_window;
}

DossierWindow* DossierHost::existingWindow() const
{
    return m_window;
}

void DossierHost::discard()
{
    // The window holds the record it was made for: dropped unsaved, never written elsewhere.
    if (DossierWindow* w = m_window) {
        m_window = nullptr;
        w->discard();
    }
}

} // namespace dossier
