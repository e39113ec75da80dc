#pragma once
// The gestational calendar in the program: its menu command, its window created on first use,
// and its part in the record save (the CONGES section). The window shows the open record only:
// another record becoming current closes it.
#include "documents/FileDrops.h"

#include <QObject>
#include <QPointer>
#include <QString>

class OpenRecord;
class RecordCommands;

namespace calendar {

class Frm_CAL;

class CalendarCommands : public QObject {
    Q_OBJECT
public:
    // Connects "mnu_Ordo_CAL" and takes part in the record commands; owned by the main window.
    CalendarCommands(OpenRecord& record, RecordCommands& commands);

    // Opens the calendar: a window open or hidden after printing is shown as it is; otherwise
    // the opening sequence fills a new one and writes the leave section into the record file.
    void open();
    // The calendar window, null when none is open or hidden.
    Frm_CAL* window() const;
    // The opener of the patient's memos (mnuMEMO, "CALENDRIER") and the filing routine of the
    // consultations grid's drop target ("PN_").
    void setMemoOpener(std::function<void(const QString& topic)> openMemo) { m_openMemo = std::move(openMemo); }
    void setDocumentFiler(documents::FileHandler file) { m_fileDocuments = std::move(file); }

    // The save's calendar step: an open (or printed and hidden) calendar is closed and its
    // leave dates, computed when it opened, are written into `recordFile`; without one, the
    // opening sequence runs unseen, prompts included, and its dates are written. Returns the
    // failure's description, empty on success or when there is nothing to write.
    QString saveStep(const QString& recordFile);

private:
    void discard();

    OpenRecord& m_record;
    QPointer<Frm_CAL> m_window;
    std::function<void(const QString&)> m_openMemo;
    documents::FileHandler m_fileDocuments;
};

} // namespace calendar
