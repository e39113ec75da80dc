/*
 * Wires the main window's follow-up command to one follow-up window for the open record. That
 * window is created when none exists and closed without writing when the record is replaced.
 */
#include "followup/FollowUpCommands.h"

#include "core/CommandBinding.h"
#include "core/OpenRecord.h"
#include "followup/FollowUpWindow.h"
#include "platform/Ini.h"
#include "records/RecordCommands.h"

#include <QAction>

namespace followup {

// Parented to the main window, so it lives as long as that window does.
FollowUpCommands::FollowUpCommands(OpenRecord& record, RecordCommands& commands)
    : QObject(record.mainWindow())
    , m_record(record)
    , m_commands(commands)
{
    setObjectName(QStringLiteral("FollowUpCommands"));
    connectCommand(record.command(QStringLiteral("mnuSUIVI")), this, &FollowUpCommands::open);
}

void FollowUpCommands::open()
{
    // A record without a name first runs the Save As command, when that command exists, before the
    // sheet opens.
    if (api_Profiles::isNul(m_record.state().recordName))
        if (QAction* saveAs = m_record.command(QStringLiteral("mnuDIALOG_SAVEAS")))
            saveAs->trigger();
    // m_window is a QPointer: once the sheet, deleted on close, is gone it reads null, and the
    // next open builds a new one.
    if (!m_window) {
        m_window = new FollowUpWindow(m_record, m_record.mainWindow());
        // The sheet belongs to the record it was opened for: it never writes into another one.
        FollowUpWindow* window = m_window;
        connect(&m_record.record(), &model::PregnancyRecord::replaced, window, &FollowUpWindow::discard);
    }
    // Each call shows and raises the same window with a fresh title and header; its values are not
    // reloaded.
    m_window->openSheet();
}

} // namespace followup
