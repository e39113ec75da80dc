#pragma once
// The record commands of the main window: naming, patient folder, save and load, new, copy,
// save as, last record, undo, protection, and opening a dropped file.
#include "model/IniText.h"
#include "records/RecordReader.h"

#include <functional>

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

    // Rebuilds the record name and path from the identity when automatic naming is on.
    void CONSTRUIRE_NomFichierPatient();
    // Creates the patient folder, refreshes its index, sets the window caption. Returns the
    // failure's description, empty on success.
    QString patientFolderStep();

    enum class SaveResult {
        Saved,     // the record file was written
        Protected, // the record file is read-only: refused with its message
        NotSaved,  // cancelled, or the write failed (and was reported)
    };

    // What the one question before an action that drops the record's changes came to.
    enum class Settled {
        Unchanged, // nothing to save
        Saved,
        Discarded, // "No": the changes are to be dropped
        Stopped,   // cancelled, or the save failed or was refused: the action must not go on
    };
    Settled askToSave();
    bool settleUnsaved() { return askToSave() != Settled::Stopped; }

    // Another window's values a load could not read: `check` lists them, as the load lists its
    // own, in the one "CHARGER VALEURS" box.
    void addLoadCheck(std::function<QStringList(const model::IniText&)> check) { m_loadChecks.append(std::move(check)); }

    // A blank record becomes current: the fields take their defaults; returns the defaults'
    // failure, empty when none.
    QString loadBlank();

    // Writes the whole record in memory into the record's own file, then, only when that worked, the
    // history and statistics. False when the record file was not written; `error` gets the
    // failure, or a failed history or statistics update after a written record.
    bool SauverValeurs(QString* error);
    // The save step of the save command (save as for a record that has no file yet).
    SaveResult Save_DATA_form1();
    // Fills the window from a record file: an "CHARGER VALEURS" box lists every value it could
    // not read, and the record is then written back only by an explicit save. Clears the
    // modified flag and the patient folder, then runs the patient-folder step.
    void ChargerVALEURS(const QString& path);
    // Makes the file the current record and loads it; a file that exists but is not a record
    // file is refused with a message and the current record stays as it was.
    bool openRecord(const QString& path);
    // The save command; the window's own sequences read its result.
    SaveResult saveRecord();

    void newRecord();
    void copyRecord();
    void save() { saveRecord(); }
    void saveAs() { saveAsRecord(); }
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
    SaveResult saveAsRecord();
    // Reads the file and puts it into the fields, with the record's file set aside.
    records::LoadedRecord loadValues(const QString& path);
    // Puts the main window's fields into the open record (its editor's flush).
    void putFieldsIntoRecord();
    // The values other windows edit too (street, town, trisomy-21 history), as the record now
    // holds them, into the fields.
    void takeSharedValues();
    void rememberLast(const QString& path);
    void connectCommands();

    OpenRecord& m_form;
    RiskPanel* m_panel;
    OpenDialog* m_openDialog = nullptr;
    bool m_loading = false;
    bool m_flushQueued = false;
    bool m_taking = false;
    bool m_putting = false;
    // Values the load could not read, with the text their field then showed: written back as
    // stored while the field still shows that text.
    struct HeldValue {
        QString section, key, shown;
    };
    QList<HeldValue> m_held;
    QList<std::function<QStringList(const model::IniText&)>> m_loadChecks;
};
