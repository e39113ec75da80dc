#pragma once
// The risk frames of the main window: the patient's identity and dating (Frame1 "Patiente"),
// the nuchal translucency measurement (FrameCN) and the serum-marker result (FrameSERO), with
// the change rules that compute every risk of trisomy 21 from them.
#include "risk/RefreshChain.h"
#include "model/RiskTexts.h"

#include <QDate>
#include <QWidget>
#include <cstdint>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class OpenRecord;

// The values of the open pregnancy that reports and the record file read (no widgets).
struct RiskValues {
    // Maternal age (Patiente): on the date of the measurement DT_DATE.
    int32_t ageInDays = 0;
    double maternalAge = 0;         // years: ageInDays / 365
    float historyIncrement = 0;     // 0.0075 after a previous trisomy 21, else 0
    double ageRiskTerm = 0;         // probability; 0 until an accepted birth date
    double ageRiskUltrasound = 0;
    double ageRiskTripleTest = 0;
    long long ageDenominator = 0;   // of the age risk at term (never below 1 once known)
    // Of the age risk alone, without the history increment: the serum result that stands for
    // "no serum test" (the serum risk adds the increment itself).
    long long ageDenominatorWithoutHistory = 0;

    // Dating and nuchal measurement.
    // The ultrasound's length or translucency was set by the user or read from a record: until
    // then the sliders hold their starting values, whose risks are shown uncoloured, advise
    // nothing and are neither saved nor reported.
    bool ultrasoundEntered = false;
    int16_t crownRumpLength = 0;    // last accepted CRL, mm (0 before any)
    int16_t pregnancyDays = 0;      // CRL age in days - 14
    double ultrasoundWeeksDays = 0; // weeks.days notation: 12.3 = 12 weeks 3 days
    QDate ultrasoundStart;          // DT_DATE minus the days of pregnancy
    float tripleTestWeeks = 0;      // decimal weeks on the triple-test date
    float medianNuchal = 0;         // mm, one decimal; 0 until a CRL is accepted
    float measuredNuchal = 0;       // mm
    double mom = 0;                 // at least 0.78
    double likelihoodRatio = 0;     // at most 1000
    double nuchalRiskTerm = 0;
    double nuchalRiskUltrasound = 0;
    double nuchalRiskTripleTest = 0;
    long long nuchalDenominator = 0;

    // Serum markers.
    long long laboratoryDenominator = 0; // the laboratory's 1/N as entered (0 until one is)
    int32_t serumDenominator = 0;
    double serumRisk = 0;
    int32_t integratedTerm = 0;
    long long integratedUltrasound = 0;
    long long integratedTripleTest = 0;
    bool serumFrameShown = false;
};

// Every named control of the frames (objectName = the member's name; the two options of
// atcd_T21 are "atcd_T21(0)" and "atcd_T21(1)").
struct RiskWidgets {
    // Frame1 "Patiente": identity, maternal age risk, dating.
    QGroupBox* Frame1 = nullptr;
    QComboBox* TITRE = nullptr;
    QLineEdit* Nom = nullptr;
    QComboBox* Prenom = nullptr;
    QDateEdit* dt_DDN = nullptr;
    QLineEdit* Age = nullptr;
    QLineEdit* RUE = nullptr;
    QLineEdit* VILLE = nullptr;
    QLineEdit* Code = nullptr;
    QComboBox* Geste = nullptr;
    QComboBox* Pare = nullptr;
    QComboBox* NombreFoetus = nullptr;
    QGroupBox* Frame3 = nullptr;
    QRadioButton* atcd_T21_Oui = nullptr; // "atcd_T21(0)"
    QRadioButton* atcd_T21_Non = nullptr; // "atcd_T21(1)"
    QLineEdit* rr_AGE = nullptr;
    QLineEdit* rr_age_1 = nullptr;
    QLineEdit* rr_age_2 = nullptr;
    QDateEdit* dt_DDR = nullptr;
    QCheckBox* chk_CR = nullptr;
    QPushButton* Command6 = nullptr;
    QDateEdit* DT_DDG = nullptr;
    QLabel* Label_DPA = nullptr;

    // FrameCN "Mesure de la clarté Nucale".
    QGroupBox* FrameCN = nullptr;
    QDateEdit* DT_DATE = nullptr;
    QLineEdit* JG = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label_DDG_PostEcho = nullptr;
    QLabel* label_sa_cn = nullptr;
    QScrollBar* sb_LCC = nullptr;
    QLineEdit* LCC = nullptr;
    QScrollBar* sb_CN = nullptr;
    QLineEdit* CN = nullptr;
    QFrame* Picture4 = nullptr;
    QLabel* labelCN50 = nullptr;
    QLabel* LabelMOM = nullptr;
    QLabel* LabelDELTA = nullptr;
    QLabel* LabelLR = nullptr;
    QLineEdit* rr_CN = nullptr;
    QLineEdit* rr_cn_1 = nullptr;
    QLineEdit* rr_cn_2 = nullptr;

    // Stand-ins while the serum frame is hidden.
    QPushButton* button_sero = nullptr;
    QCheckBox* chk_marqueurs_nonfaits = nullptr;

    // FrameSERO "Résultat des Marqueurs Sériques".
    QGroupBox* FrameSERO = nullptr;
    QLineEdit* rr_MS = nullptr;
    QPushButton* Command5 = nullptr; // 1
    QPushButton* Command4 = nullptr; // 10
    QPushButton* Command1 = nullptr; // 100
    QPushButton* Command2 = nullptr; // 1000
    QPushButton* Command3 = nullptr; // 10000
    QScrollBar* sb_MS = nullptr;
    QLineEdit* RV_MS = nullptr;
    QComboBox* listLABOS = nullptr;
    QCheckBox* chk_MARQUEURS = nullptr;
    QGroupBox* cadre_MARQUEURS = nullptr;
    QLineEdit* alphaFP = nullptr;
    QLineEdit* betaHCG = nullptr;
    QLineEdit* Estriol = nullptr;
    QDateEdit* DT_SERO = nullptr;
    QLabel* Label_sa_TRI = nullptr;
    QLineEdit* rr_RI = nullptr;
    QLineEdit* rr_ri_1 = nullptr;
    QLineEdit* rr_ri_2 = nullptr;
    // Shown with the 2018 pathway: the integrated rows follow the 2009 method and advise nothing.
    QLabel* label_RI_methode = nullptr;
};

class RiskPanel : public QWidget {
    Q_OBJECT

public:
    explicit RiskPanel(OpenRecord& host, QWidget* parent = nullptr);
    ~RiskPanel() override;

    const RiskWidgets& widgets() const { return m_w; }
    const RiskValues& values() const { return m_v; }

    // View commands for the main window's "&Affichage" menu: mnu_AFF_CN "Mesure de la Nuque"
    // (checkable, ticked) and mnuVIEWSERO "Sérotest" (F4, checkable).
    QAction* nuchalViewAction() const { return m_mnuAffCn; }
    QAction* serumViewAction() const { return m_mnuViewSero; }

    // ---- Public procedures of the main window ----
    void MontreSERO();
    void CacheSERO();
    // Expected delivery date (Label_DPA) and today's gestational age (panel SA).
    void MiseAJour_Dates();
    // Traffic light and information label: kept as procedures, they take no action.
    void Feux(int level);
    void MAJ_LabelINFO();
    // Defaults of a blank record for these frames, in order: date of the measurement today;
    // Nom, Prenom, Code empty; Pare, Geste, NombreFoetus "1", RUE and VILLE empty; birth date
    // 20 years back (birth-date rule); DDR 6 weeks back, DDG = DDR + 2 weeks, dates refreshed;
    // history "Non"; CRL 55 and serum 250; first laboratory; markers "0.00".
    // Returns the description of the last step that failed (empty when none did).
    QString applyDefaults();
    // A record's laboratory value as loaded: written into rr_MS even when the slider already
    // stood there, and remembered for when the frame is shown again. Without one (a record
    // saved with the frame hidden holds the age risk there), nothing is remembered, so a value
    // of the record shown before never comes back.
    void takeLoadedLaboratoryValue(std::optional<int> value);
    // The record loader tells whether the record holds the ultrasound's values.
    void setUltrasoundEntered(bool entered);
    // A measure the record does not hold shows the starting value of a new record, never the
    // one of the record shown before: the length 55 mm (its rule run, the translucency then at
    // its median), the translucency at the shown length's median.
    void showStartingLength();
    void showMedianTranslucency();
    // A laboratory's result stands in rr_MS (typed, from the scale, the slider or a record).
    bool laboratoryEntered() const;
    // The main window became active: the triple-test gestational age is recomputed.
    void onMainWindowActivated();
    // The birth-date rule (age, age limits, age risk at term), for the record loader.
    void runBirthDateRule();
    // A record is being put into the fields: the typing rules' boxes and corrections wait.
    void setLoading(bool loading) { m_loadingRecord = loading; }
    // The triple-test date rule (tag and caption of Label_sa_TRI), for the record loader.
    void runTripleTestDateRule();

    // Values entered by a command as a user enters them: the field takes the value and its rule
    // runs, even when the field held that value already (RiskPanelEntry.cpp).
    void enterBirthDate(const QDate& date);
    void enterCrownRumpLength(int mm);
    void enterNuchalTenths(int tenths);
    void enterSerumResult(int denominator);

    // Stage runs of the refresh chain since construction (benchmark, tests).
    long long refreshRuns() const { return m_chain.runs(); }

signals:
    // Double click on Nom (unprotects the automatic naming of the record).
    void nomDoubleClicked();
    // Double click on the background of Frame1 (the open command).
    void patientFrameDoubleClicked();
    // Double click and right click on dt_DDN (birth-date box and paste of the birth date).
    void birthDateDoubleClicked();
    void birthDateRightClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Construction (RiskPanelLayout.cpp).
    QGroupBox* buildPatientFrame();
    QGroupBox* buildNuchalFrame();
    QWidget* buildSerumArea();
    void createViewActions();
    void installFilters();

    // Signal wiring, one per concern.
    void connectPatientRules();
    void connectDatingRules();
    void connectNuchalRules();
    void connectSerumRules();

    // Refresh chain.
    void runStage(RefreshChain::Stage s);

    // Patient identity and maternal age (PatientRules.cpp).
    void birthDateRule();
    void historyClick();
    void ageRiskRefresh();
    void nomLeft();
    void prenomLeft();
    void villeChanged();

    // Dating (DatingRules.cpp).
    void ddgChanged();
    void measurementDateRule();
    void tripleTestDateRule();
    void ddgFromDdr();
    void ddgFromUltrasound();
    void seroFromUltrasound();
    void measurementDateToday(bool runRuleWhenUnchanged);
    void setTripleTestLabel(const QString& tag, const QString& caption);

    // Nuchal translucency (NuchalRules.cpp).
    // `newLength`: a length entered now (the translucency starts again at the median); a date
    // change recomputes the dating from the same length and keeps the measured translucency.
    void crlChange(bool newLength);
    void ntChange();
    void nuchalRefresh();
    void stepSlider(QScrollBar* slider, int delta);
    // The user set the length or the translucency.
    void markUltrasoundEntered();
    // The serum frame is shown without a laboratory's result: its rows show nothing.
    void clearSerumRows();

    // Serum markers (SerumRules.cpp).
    void serumIntegration();
    void integratedRefresh();
    void serumViewCommand(bool shown);
    void tripleTestReceived();
    void serumSliderMoved(int value);
    void serumRatioChanged();
    void markersTicked(bool ticked);
    bool serumFrameShown() const;
    // Writes the age risk into rr_MS as serum result (not a laboratory's value).
    void putAgeRiskAsSerum();
    // The laboratory's value typed or loaded, given back when the frame is shown again.
    void restoreLaboratoryValue();
    // Focus in rr_MS with its whole text selected, once the refreshes have rewritten it.
    void focusSerumEntry();
    // Advice of the status bar while the serum frame is hidden: from the nuchal rows.
    void adviseFromNuchalRows();

    // Small helpers.
    // One row "a <weeks> S.A = 1/N" of a risk at term, from a gestational-age tag; `held`
    // receives the risk at those weeks. True when the row was written.
    bool writeRiskRow(const QLabel* tagSource, QLineEdit* field, double riskAtTerm, double& held);
    void applyBand(QWidget* w, risktexts::Band band);
    void writeStatus(const QString& key, const QString& text);
    void reloadList(QComboBox* list, const QString& fileName);
    QString listFilePath(const QString& fileName) const;

    // Where the serum slider starts, and stands while no laboratory's result is entered.
    static constexpr int kSerumSliderStart = 250;
    static constexpr int kStartingCrl = 55; // mm, the length of a new record

    OpenRecord& m_host;
    RiskWidgets m_w;
    RiskValues m_v;
    QAction* m_mnuAffCn = nullptr;
    QAction* m_mnuViewSero = nullptr;
    RefreshChain m_chain;

    // Nesting of the rules that can start themselves again through their own writes. The
    // birth-date rule is meant to run once more after it corrects an out-of-range birth date.
    int m_birthDateDepth = 0;
    bool m_loadingRecord = false;
    int m_measurementDepth = 0;
    int m_ddgDepth = 0;
    int m_crlDepth = 0;
    int m_tripleDepth = 0;
    int m_serumTextDepth = 0;
    int m_ageCopyDepth = 0;
    // The last laboratory's value in rr_MS (typed, from the scale, slider or a record): the age
    // risk copied in when the frame is hidden does not replace it. Empty in a blank record.
    std::optional<QString> m_laboratoryText;
    // The 2018 pathway's notice on the laboratory's combined risk has been shown this session.
    bool m_combinedNoticeShown = false;
};
