#pragma once
// The medical record as the main window knows it: connects "Ouvrir le &Dossier Médical" and the
// right toolbar's "Dossier" button, creates the window on first use, and discards it when
// another record becomes current.
#include "documents/FileDrops.h"

#include <QObject>
#include <QPointer>
#include <functional>

class OpenRecord;
class RecordCommands;

namespace dossier {

class DossierWindow;

class DossierHost : public QObject {
    Q_OBJECT
public:
    // `openRule` is the right toolbar's common rule (a named patient, the record saved, the main
    // window hidden); false stops the opening.
    DossierHost(OpenRecord& record, RecordCommands& commands, std::function<bool()> openRule);

    // Opens the window (created and loaded on first use; a hidden one is shown as it is).
    void open();
    // The window, created hidden and loaded when it does not exist yet: what other windows
    // read the medical record's fields through.
    DossierWindow* window();
    // The existing window, or null.
    DossierWindow* existingWindow() const;
    // The opener of the patient's memos, given to the window's memo command.
    void setMemoOpener(std::function<void(const QString& key)> openMemo) { m_openMemo = std::move(openMemo); }
    // The filing routine, given to the glucose-test list's drop target ("DIAB_").
    void setDocumentFiler(documents::FileHandler file) { m_fileDocuments = std::move(file); }

private:
    void discard();

    OpenRecord& m_record;
    RecordCommands& m_commands;
    std::function<bool()> m_openRule;
    std::function<void(const QString&)> m_openMemo;
    documents::FileHandler m_fileDocuments;
    QPointer<DossierWindow> m_window;
};

} // namespace dossier
