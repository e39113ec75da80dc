#include "calendar/CalendarCommands.h"

#include "calendar/Frm_CAL.h"
#include "calendar/LeaveSection.h"
#include "core/CommandBinding.h"
#include "core/OpenRecord.h"
#include "records/RecordCommands.h"

#include <QAction>

namespace calendar {

CalendarCommands::CalendarCommands(OpenRecord& record, RecordCommands& commands)
    : QObject(record.mainWindow()), m_record(record)
{
    setObjectName(QStringLiteral("CalendarCommands"));
    connectCommand(record.command(QStringLiteral("mnu_Ordo_CAL")), this, &CalendarCommands::open);
    commands.participants().add(this, {
        [this](const QString& path) { return saveStep(path); },
        // The window shows one patient: it must not outlive her record, nor its leave dates
        // be written into the next record's file.
        [this](const QString&) { discard(); },
    });
}

Frm_CAL* CalendarCommands::window() const
{
    return m_window;
}

void CalendarCommands::open()
{
    if (m_window) {
        m_record.hideMainWindow();
        m_window->showAgain();
        return;
    }
    const CalendarSheet sheet = runOpeningSequence(m_record);
    // Only the open record's own file is written; a record never saved has none yet.
    const QString recordFile = m_record.state().recordFile;
    if (sheet.filled && !recordFile.isEmpty())
        writeLeaveSection(recordFile, sheet.leave);   // a failure here is not reported
    m_window = new Frm_CAL(m_record);
    connect(m_window, &Frm_CAL::closed, this, [this, w = m_window.data()] {
        if (m_window == w)
            m_window = nullptr;
    });
    if (m_openMemo)
        connectCommand(m_window->findChild<QAction*>(QStringLiteral("mnuMEMO")), this,
                       [open = m_openMemo] { open(QStringLiteral("CALENDRIER")); });
    if (m_fileDocuments)
        documents::acceptFileDrops(m_window->findChild<QWidget*>(QStringLiteral("MSFlexGrid1")), QStringLiteral("PN_"),
                                   m_fileDocuments);
    m_window->display(sheet);
    m_record.hideMainWindow();
    m_window->showAgain();
}

QString CalendarCommands::saveStep(const QString& recordFile)
{
    CalendarSheet sheet;
    if (m_window) {
        sheet = m_window->sheet();
        discard();
    } else {
        sheet = runOpeningSequence(m_record);
    }
    if (!sheet.filled || recordFile.isEmpty())
        return {};
    QString error;
    writeLeaveSection(recordFile, sheet.leave, &error);
    return error;
}

void CalendarCommands::discard()
{
    if (!m_window)
        return;
    Frm_CAL* w = m_window;
    m_window = nullptr;
    w->close();
    w->deleteLater();
}

} // namespace calendar
