#pragma once
// The controls of the medical record window, built by buildDossierWidgets with the object
// names the scripted sessions and the other windows use.
#include <optional>

#include <QList>
#include <QString>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPlainTextEdit;
class QRadioButton;
class QTableWidget;
class QToolBar;

namespace dossier {

// A yes/no or positive/negative item in its own frame, its options named pair + "(0)" and
// pair + "(1)" in the order shown. `marked` is the "&Pos" or "&Oui" option, `other` the other.
struct OptionPair {
    QGroupBox* frame = nullptr;
    QRadioButton* marked = nullptr;
    QRadioButton* other = nullptr;
    bool isMarked() const;
    // The marked option (true), the other (false), or neither ticked: not answered.
    std::optional<bool> answer() const;
    void setAnswer(std::optional<bool> answer);
};

struct DossierWidgets {
    // Signalétique
    QGroupBox* CADRE_Signaletique = nullptr;
    QLabel* NOM = nullptr;
    QLabel* DDN = nullptr;
    QLabel* GESTEPARE = nullptr;
    QLabel* AGE = nullptr;
    QLineEdit* RUE = nullptr;
    QLineEdit* VILLE = nullptr;
    // Antécédents obstétricaux
    QGroupBox* CADRE_OBS = nullptr;
    QTableWidget* TAB_OBS = nullptr;
    QLineEdit* SaisieTEXT = nullptr;
    OptionPair atcd_NFTN, atcd_T21;
    // Dates, sterility
    QGroupBox* Frame1 = nullptr;
    QLabel* DDR = nullptr;
    QLabel* DDG = nullptr;
    QLabel* DPA = nullptr;
    QCheckBox* chk_sterilite = nullptr;
    QComboBox* combo_sterilite_type = nullptr;
    // Sérologies
    QGroupBox* Frame3 = nullptr;
    QComboBox* GROUPE = nullptr;
    OptionPair RHESUS, TOXOPLASMOSE, RUBEOLE, SYPHILIS, VIH;
    QGroupBox* cadre_RHO = nullptr;
    QComboBox* combo_rho = nullptr;
    QCheckBox* chk_RHO = nullptr;
    QDateEdit* DATE_RHO = nullptr;
    // ATCD médicaux
    QGroupBox* Frame4 = nullptr;
    QPlainTextEdit* maladies = nullptr;
    QPlainTextEdit* TTT = nullptr;
    OptionPair B9, tabac, ALCOOL, TOXICO;
    // Examen initial
    QGroupBox* Frame5 = nullptr;
    QLineEdit* Poids_INITIAL = nullptr;
    QLineEdit* TA_INITIALE = nullptr;
    OptionPair Varicelle, CMV;
    // Dépistage biochimie
    QGroupBox* Frame6 = nullptr;
    OptionPair Diabete;
    QCheckBox* chk_OMS_fait = nullptr;
    QComboBox* Combo1 = nullptr;
    QGroupBox* cadre_OMS_fait = nullptr;
    QDateEdit* DTPicker1 = nullptr;
    QLineEdit* glycemie_a_jeun = nullptr;
    QLineEdit* glycemie_post_charge = nullptr;
    QGroupBox* cadre_diabete = nullptr;
    QCheckBox* chk_diabete_gestationnel = nullptr;
    QRadioButton* diabete_Regime = nullptr;
    QRadioButton* diabete_Insuline = nullptr;
    // Menus and side toolbar
    QAction* mnu_EXPLORE_DOS = nullptr;
    QAction* mnuSAVE = nullptr;
    QAction* mnuPRINT = nullptr;
    QAction* mnu_MEMO = nullptr;
    QAction* mnuCLOSE = nullptr;
    QToolBar* Toolbar1 = nullptr;

    // The pair of a risk item by its pair name ("RHESUS", "atcd_T21"...), or null.
    OptionPair* pair(const QString& name);
};

// Builds every frame, field, menu and the side toolbar into `window`.
DossierWidgets buildDossierWidgets(QMainWindow* window);

} // namespace dossier
