#pragma once
// The gestational calendar in the program: its menu command, its window created on first use,
// and the patient's leave dates kept in the open record (the CONGES section), which follow its
// dating. The window shows the open record only: another record becoming current closes it.
#include "documents/FileDrops.h"

#include <QObject>
#include <QPointer>
#include <QString>

class OpenRecord;

namespace calendar {

class Frm_CAL;

class CalendarCommands : public QObject {
    Q_OBJECT
public:
    // Connects "mnu_Ordo_CAL"; owned by the main window.
    explicit CalendarCommands(OpenRecord& record);

    // Opens the calendar: a window open or hidden after printing is shown as it is; otherwise
    // the opening sequence fills a new one.
    void open();
    // The calendar window, null when none is open or hidden.
    Frm_CAL* window() const;
    // The opener of the patient's memos (mnuMEMO, "CALENDRIER") and the filing routine of the
    // consultations grid's drop target ("PN_").
    void setMemoOpener(std::function<void(const QString& topic)> openMemo) { m_openMemo = std::move(openMemo); }
    void setDocumentFiler(documents::FileHandler file) { m_fileDocuments = std::move(file); }

private:
    void discard();
    // The record's values changed: the leave dates follow its dating, an open sheet redraws.
    void recordChanged();

    OpenRecord& m_record;
    QPointer<Frm_CAL> m_window;
    std::function<void(const QString&)> m_openMemo;
    documents::FileHandler m_fileDocuments;
    bool m_updating = false;
};

} // namespace calendar
