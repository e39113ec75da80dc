#pragma once
// The follow-up sheet (frm_SUIVI): what became of the pregnancy, stored in the FICHE SUIVI
// section of the open record's file, turned into a text summary, an HTML page or an e-mail,
// or printed. The frames follow the rules of SuiviSheet; this window wires its controls.
#include "followup/MailWindow.h"
#include "followup/SuiviSheet.h"

#include "model/PregnancyRecord.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>

class OpenRecord;
class FrenchDateEdit;
class QAbstractButton;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QToolBar;

namespace followup {


class FollowUpWindow : public QMainWindow {
    Q_OBJECT
public:
    FollowUpWindow(OpenRecord& record, QWidget* parent);
    ~FollowUpWindow() override;

    // Opening: captions from the open record, then shown (not modal).
    void openSheet();
    // The plain-text summary.
    QString texteSUIVI() const;
    // Writes the PRENOMS section of PRENOMS.INI from the first-name list.
    void SauvePRENOMS_INI();
    // Everything the sheet shows, as plain values.
    SuiviFields fields() const;
    // The sheet's values differ from those it showed when opened or last saved.
    bool isModified() const;
    QAction* command(const QString& name) const;
    // The mail window of the send in progress, or null.
    MailWindow* mailWindow() const { return m_mail; }

    void restore();      // run when the window loads: the record's sheet into the fields
    void restoreSaved(); // mnuREDO: the sheet's changes taken back, the record's sheet shown
    bool save();      // mnuSAVE; false when nothing was written
    void copy();      // mnuCLIP
    void htmlState(); // mnuHTML
    void print();     // mnuPRINT
    void sendMail(bool copyFirst);
    // Closes without questions and without writing (another record became current).
    void discard();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Group {
        QGroupBox* frame = nullptr; // the frame keeping the group's tag
        QButtonGroup* buttons = nullptr;
        QList<QRadioButton*> options;
    };
    void build();
    void buildMenus();
    QGroupBox* frame(const char* name, const QString& caption, const QString& tag);
    QRadioButton* option(Group& g, const char* name, int index, const QString& caption);
    QCheckBox* check(const char* name, const QString& caption, const QString& tag = {});
    void clearGroup(Group& g);
    void setOptions(Group& g, const QList<bool>& values, void (FollowUpWindow::*reaction)(int));
    void userClick(void (FollowUpWindow::*reaction)(int), int index);

    // Reactions of the controls.
    void onPerdue();
    // The window's size follows its frames, within the screen (the frames scroll beyond it).
    void fitToContent();
    void onGC(int = 0);
    void onGO(int i);
    void onAO(int i);
    void onAOO(int i);
    void onCO(int i);
    void onEC(int = 0);
    void onEO(int i);
    void onIC(int = 0);
    void onIO(int i);
    void onNC(int = 0);
    void onNO(int i);
    void onNS(int i);

    SuiviHeader headerNow() const;
    // The sheet as the record keeps it (FICHE SUIVI); every change goes into the open record
    // at once, and a close without saving takes the sheet's changes back out.
    QList<api_Profiles::IniValue> recordValues() const;
    void putIntoRecord();
    void takeBackChanges();
    // The sheet as it shows now is the record's (opened, saved).
    void takeAsShown();
    QString listPath(const QString& file) const;
    void loadLists();
    void closeSheet(); // mnuZORVEL

    OpenRecord& m_record;
    QToolBar* m_toolbar = nullptr;
    QGroupBox* m_patient = nullptr;
    QCheckBox* m_perdue = nullptr;
    QLabel* m_nom = nullptr;
    QLabel* m_sero = nullptr;
    QWidget* m_main = nullptr;
    QWidget* m_content = nullptr; // the frames, in the window's scroll area
    QCheckBox* m_GC = nullptr;
    Group m_GO, m_AO, m_AOO, m_CO, m_EO, m_IO, m_NO, m_NS;
    QGroupBox* m_suites = nullptr;
    QGroupBox* m_caryo = nullptr;
    QLineEdit* m_CT = nullptr;
    QCheckBox* m_EC = nullptr;
    QGroupBox* m_echoPatho = nullptr;
    QLineEdit* m_ET = nullptr;
    QLabel* m_ECN = nullptr;
    QCheckBox* m_IC[2] = {nullptr, nullptr};
    QGroupBox* m_issuePatho = nullptr;
    QLineEdit* m_ISA = nullptr;
    QLabel* m_ISALabel = nullptr;
    FrenchDateEdit* m_date = nullptr;
    QComboBox* m_lieu = nullptr;
    QCheckBox* m_NC = nullptr;
    QGroupBox* m_enfantPatho = nullptr;
    QLineEdit* m_NT = nullptr;
    QComboBox* m_prenom = nullptr;
    QLineEdit* m_poids = nullptr;
    QPlainTextEdit* m_note = nullptr;
    QGroupBox* m_comment = nullptr;
    QPointer<MailWindow> m_mail;
    bool m_restoring = false;
    bool m_open = false;             // showing the record's values
    quint64 m_generation = 0;        // the record they come from
    QList<api_Profiles::IniValue> m_shown;
    QHash<QString, QString> m_before; // the section's keys (in capitals) before the sheet opened
    model::EditedValues m_edits;
    bool m_closing = false;
};

} // namespace followup
