#pragma once
// The follow-up sheet's commands of the main window: "Fiche de &Suivi" (F9) and the right
// toolbar's "&Suivi". The sheet is created on first use and discarded when closed; when
// another record becomes current, an open sheet closes without writing anything.
#include "followup/FollowUpWindow.h"

#include <QObject>
#include <QPointer>

class OpenRecord;
class RecordCommands;

namespace followup {

class FollowUpCommands : public QObject {
    Q_OBJECT
public:
    FollowUpCommands(OpenRecord& record, RecordCommands& commands);

    // Opens the sheet of the open record (a record without a name is first saved under one).
    void open();
    FollowUpWindow* window() const { return m_window; }

private:
    OpenRecord& m_record;
    RecordCommands& m_commands;
    QPointer<FollowUpWindow> m_window;
};

} // namespace followup
