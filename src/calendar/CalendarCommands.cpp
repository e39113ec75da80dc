/*
 * Ties the calendar command and the open record's signals to one Frm_CAL, built on the first open
 * and only re-shown afterwards. recordChanged keeps the record's leave values and any shown sheet
 * in step with the record. discard drops the window when the record is replaced. The memo opener
 * and the document filer reach only windows built after they are set.
 */
#include "calendar/CalendarCommands.h"

#include "calendar/Frm_CAL.h"
#include "calendar/LeaveSection.h"
#include "core/CommandBinding.h"
#include "core/OpenRecord.h"
#include "calendar/CalendarSheet.h"

#include <QAction>

namespace calendar {

CalendarCommands::CalendarCommands(OpenRecord& record)
    : QObject(record.mainWindow()), m_record(record)
{
    setObjectName(QStringLiteral("CalendarCommands"));
    connectCommand(record.command(QStringLiteral("mnu_Ordo_CAL")), this, &CalendarCommands::open);
    // The window shows one patient: it must not outlive her record.
    connect(&record.record(), &model::PregnancyRecord::replaced, this, &CalendarCommands::discard);
    connect(&record.record(), &model::PregnancyRecord::changed, this, &CalendarCommands::recordChanged);
}

void CalendarCommands::recordChanged()
{
    // If writing the leave values signals changed again, the nested call returns here instead of
    // recursing.
    if (m_updating)
        return;
    m_updating = true;
    model::PregnancyRecord& record = m_record.record();
    if (const auto leave = leaveFromRecord(record))
        record.setValues(leaveValues(*leave));
    if (m_window) {
        // Starts from the shown sheet so the prescriber lines stay; fillSheet rewrites only the
        // patient part.
        CalendarSheet sheet = m_window->sheet();
        fillSheet(sheet, m_record.snapshot());
        m_window->display(sheet);
    }
    m_updating = false;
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
    m_window = new Frm_CAL(m_record);
    // The pointer is cleared only if it still names this window: discard has already cleared it,
    // and a newer window must not be lost.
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

void CalendarCommands::discard()
{
    if (!m_window)
        return;
    Frm_CAL* w = m_window;
    // Cleared before closing so the closed handler finds no match and the next open builds a fresh
    // window.
    m_window = nullptr;
    w->close();
    w->deleteLater();
}

} // namespace calendar
