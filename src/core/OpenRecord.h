#pragma once
// The open pregnancy and the program, as every subsystem and its windows see them. The main
// window implements it; a subsystem takes an OpenRecord&, never the main window itself, so that
// the main window composes the subsystems and none of them depends on it.
#include "core/PregnancySnapshot.h"
#include "core/ProgramState.h"
#include "model/PregnancyRecord.h"

#include <QString>

class QAction;
class QWidget;

class OpenRecord {
public:
    virtual ~OpenRecord() = default;

    // Program-wide values: record path and name, automatic naming, the work, configuration,
    // data, documents, templates and applications folders, the patient folder.
    virtual ProgramState& state() = 0;
    virtual const ProgramState& state() const = 0;
    virtual QString recordPath() const { return state().recordPath; }
    virtual QString configFolder() const { return state().configFolder; }

    // The identity, dating and risk values of the open pregnancy as they stand now.
    virtual PregnancySnapshot snapshot() const = 0;
    // Rebuilds the record name from the identity (automatic naming).
    virtual void rebuildRecordName() = 0;
    // Fills the fields with the defaults of a blank record.
    virtual void ValDefaut() = 0;

    // Status-bar panels by key: "MED", "MSG", "SA", "VERSION", "DATE", "HEURE".
    virtual QString statusPanel(const QString& key) const = 0;
    virtual void setStatusPanel(const QString& key, const QString& text) = 0;
    // The doctor name shown in panel MED.
    virtual QString doctorName() const = 0;

    // The open record in memory: every window reads and edits it, the save writes it whole.
    virtual model::PregnancyRecord& record() = 0;
    virtual const model::PregnancyRecord& record() const = 0;
    // The values differ from those last loaded or saved.
    bool isModified() const { return record().isModified(); }
    // The one save of the whole record (through "save as" for a record without a file); true
    // when the record is on disk.
    virtual bool saveRecord() = 0;
    // The one question before an action that would drop unsaved changes ("save this record?"):
    // true when the action may go on (saved, or not to be saved), false when it must stop.
    virtual bool settleUnsaved() = 0;

    // "Ask which record to open at start-up" (the open dialog and the options change it).
    virtual bool askAtStartUp() const = 0;
    virtual void setAskAtStartUp(bool ask) = 0;

    // The main window: parent of the program's other windows, hidden while some of them are
    // open and shown again when they close; its caption follows the patient folder.
    virtual QWidget* mainWindow() = 0;
    virtual void showMainWindow() = 0;
    virtual void hideMainWindow() = 0;
    // Prints the main window's image black on white on one page, after asking (screen printing).
    virtual void printMainWindow() = 0;

    // A command of the main window by name: a menu command ("mnuSAVE") or a toolbar button
    // ("Toolbar1/Nouveau"); null when there is none. A subsystem connects its own commands.
    virtual QAction* command(const QString& name) const = 0;
};
