#pragma once
// The documents subsystem in the program: the main window's drop targets and the "Drag and Doc"
// bar, the filing routine they share with the other windows, memos and notes, the documents
// explorer and the toolbox of the maintenance menu. Made by the main window.
#include "documents/FileDrops.h"

#include <QObject>
#include <QPointer>

class OpenRecord;
class RecordCommands;

namespace documents {

class DocumentsExplorer;
class DragBar;

class DocumentsCommands : public QObject {
    Q_OBJECT
public:
    DocumentsCommands(OpenRecord& record, RecordCommands& commands);

    // The filing routine: the patient-folder step, then the files moved and logged.
    void fileDocuments(const QStringList& files, const QString& prefix);
    // What the other windows' drop targets call.
    FileHandler filer();
    // The memo of `topic` ("DOSSIER", "CALENDRIER"...), and the hook the windows take.
    void openMemo(const QString& topic);
    std::function<void(const QString&)> memoOpener();
    // Ouvre_DOC for the open record.
    void openLastFiled(const QString& prefix);

    // The documents explorer on `folder`; `caption` empty gives "Explorateur".
    DocumentsExplorer* openExplorer(const QString& folder, const QString& caption);
    DragBar* bar();
    // Shows or hides the bar as the menu's tick says (start-up).
    void showBar(bool shown);
    // The height the bar takes below the window it docks under while the menu's tick is on
    // (none while it is off): the main window keeps that room on the screen.
    int barRoom();

signals:
    // The bar was shown or hidden from the menu.
    void barToggled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectMainTargets();
    void connectMenus();
    void toggleBar(bool shown);
    void openToolbox(const QString& source, const QString& sourcePattern, const QString& target, const QString& targetPattern);
    void placeBar();

    OpenRecord& m_record;
    RecordCommands& m_commands;
    QPointer<DragBar> m_bar;
    // The main window as a plain widget: the filter also sees its last events while it is being
    // destroyed, when it can no longer answer as the open record.
    QWidget* m_mainWindow = nullptr;
    bool m_barWanted = false;
    // The window the bar last docked under: it follows that window's moves.
    QPointer<QWidget> m_dockedUnder;
};

} // namespace documents
