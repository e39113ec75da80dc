#pragma once
// The medical record window (frm_DOSSIER): fills itself from the open record when created,
// applies the risk-factor rules, puts every change into the open record, saves the record at
// Ctrl+S and at its closing when it is modified, and shows the main window again when it closes.
#include "dossier/DossierSections.h"
#include "dossier/DossierWidgets.h"

#include "model/PregnancyRecord.h"

#include <QMainWindow>
#include <functional>

class OpenRecord;
class RecordCommands;

namespace dossier {

class ObstetricGridEditor;
struct RiskItem;

class DossierWindow : public QMainWindow {
    Q_OBJECT
public:
    // `openMemo` opens the patient's memo of a key; the memo command stays disabled without it.
    DossierWindow(OpenRecord& record, RecordCommands& commands, std::function<void(const QString&)> openMemo = {});
    ~DossierWindow() override;

    const DossierWidgets& widgets() const { return m_w; }
    // The persisted fields as they stand.
    DossierValues values() const;

    // Ctrl+S and closing: patient folder, then the one save of the record when it is
    // modified. True when nothing is left unsaved.
    bool save();
    // Closes without saving: another record became current.
    void discard();
    // Shows the window; the first time as large as its frames within the screen, over the
    // main window (what does not fit scrolls).
    void showOnScreen();

    // The risk-factor routines: each re-evaluates its own frame from the current selection.
    void MAJ_RHESUS();
    void MAJ_TOXOPLASMOSE();
    void MAJ_RUBEOLE();
    void MAJ_SYPHILIS();
    void MAJ_VIH();
    void MAJ_ACTD_T21();
    void MAJ_ATCD_NFTN();
    void MAJ_B9();
    void MAJ_TABAC();
    void MAJ_ALCOOL();
    void MAJ_TOXICO();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Load_INI();
    void apply(const DossierValues& v);
    void connectRules();
    void connectCommands();
    void runRule(const RiskItem& item);
    void runRule(const char* routine);
    // The window's values as the record keeps them, and those it put in after loading.
    QList<api_Profiles::IniValue> recordValues() const;
    void putIntoRecord();
    // The values the main window also edits, as the record now holds them.
    void takeSharedValues();
    void print();

    OpenRecord& m_record;
    RecordCommands& m_commands;
    std::function<void(const QString&)> m_openMemo;
    DossierWidgets m_w;
    ObstetricGridEditor* m_grid = nullptr;
    bool m_discarded = false;
    bool m_taking = false;
    bool m_placed = false;
    model::EditedValues m_edits;
};

} // namespace dossier
