#pragma once
// The record commands of the main window: naming, patient folder, save and load, new, copy,
// save as, last record, undo, protection, and opening a dropped file.
#include "records/RecordParticipants.h"

#include <QObject>
#include <QString>

class OpenDialog;
class OpenRecord;
class RiskPanel;

class RecordCommands : public QObject {
    Q_OBJECT
public:
    RecordCommands(OpenRecord& form, RiskPanel& panel);
    ~RecordCommands() override;

    // The windows that write sections of their own into the record file.
    records::RecordParticipants& participants() { return m_participants; }

    // Rebuilds the record name and path from the identity when automatic naming is on.
    void CONSTRUIRE_NomFichierPatient();
    // Creates the patient folder, refreshes its index, sets the window caption. Returns the
    // failure's description, empty on success.
    QString patientFolderStep();

    // Writes the window's values to the record path, then the history and statistics.
    QString SauverValeurs();
    // The save step of the save command (save as when no file exists yet).
    void Save_DATA_form1();
    // Fills the window from a record file and reports failures in "CHARGER VALEURS".
    void ChargerVALEURS(const QString& path);
    // Fills the window from a record file and nothing else: no patient folder, no file
    // written, no message. Returns the last failure's description.
    QString loadValuesOnly(const QString& path);

    void newRecord();
    void copyRecord();
    void save();
    void saveAs();
    void lastRecord();
    void undo();
    void protect();
    void openDialog();
    void openDropped(const QString& path);
    // Opens the file chosen in the open dialog (automatic naming off).
    void openChosen(const QString& path);
    void explorePatientFolder();
    void exploreWorkFolder();
    void renameOnDoubleClick();
    // Forgets the work folder and asks for a new one (no file is moved).
    void redefineWorkFolder();

private:
    void rememberLast(const QString& path);
    void connectCommands();

    OpenRecord& m_form;
    RiskPanel* m_panel;
    OpenDialog* m_openDialog = nullptr;
    bool m_loading = false;
    records::RecordParticipants m_participants;
};
