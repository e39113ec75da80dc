#pragma once
// The options console frm_DEBUG: the folders in use, the open record's values, the
// prescription header file, write protection of many records, the file associations and the
// reset of the settings, the shared lists, the start-up option and the practice's identity.
// It writes only what the user acts on: the records selected or listed in the protection tab,
// the practice fields typed, the settings of the start-up option and of the reset.
#include <QDialog>
#include <functional>

class OpenRecord;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace tools {

class OptionsConsole : public QDialog {
    Q_OBJECT
public:
    // `endProgram` ends the program at once, without its close sequence (after the reset).
    OptionsConsole(OpenRecord& record, std::function<void()> endProgram);

    // The opening sequence: tab 0, the start-up option, the work folder (set up when there is
    // none), the record list and the three grids.
    void prepare(bool askAtStartUp);

    // StartUp_MODE(0) "Demander quelle fiche ouvrir au démarrage ?" is selected.
    bool askAtStartUp() const;
    void selectAskAtStartUp(bool ask);

    void fillPaths();     // Remplir_CHEMINS
    void fillPatient();   // Remplir_PATIENT
    void fillPrescriptions(); // Remplir_ORDO

private:
    QWidget* buildPathsTab();
    QWidget* buildPatientTab();
    QWidget* buildPrescriptionsTab();
    QWidget* buildProtectionTab();
    QWidget* buildRegistryTab();
    QWidget* buildListsTab();
    QWidget* buildStartUpTab();
    QGroupBox* buildAdviceFrame(QWidget* tab);
    QWidget* buildPracticeTab();
    void tabChosen(int index);
    void confirm();

    void refreshRecordList();
    void showProtectionButtons();
    QStringList selectedRecords() const;
    QStringList listedRecords() const;
    void protectSelected(bool readOnly);
    void protectAll(bool readOnly);
    void showProtected();

    void associateT21();
    void associateRtf();
    void resetSettings();
    void reloadFirstNames();
    void loadPracticeFields();
    void savePracticeField(const QLineEdit* field, bool report);

    OpenRecord& m_record;
    std::function<void()> m_endProgram;
    QTabWidget* m_tabs = nullptr;
    QTableWidget* m_paths = nullptr;
    QTableWidget* m_patient = nullptr;
    QTableWidget* m_prescriptions = nullptr;
    QLineEdit* m_filter = nullptr;
    QListWidget* m_records = nullptr;
    QPushButton* m_protect = nullptr;
    QPushButton* m_unprotect = nullptr;
    QRadioButton* m_ask = nullptr;
    QRadioButton* m_reopen = nullptr;
    QList<QLineEdit*> m_practice;
    bool m_loadingPractice = false;
};

} // namespace tools
