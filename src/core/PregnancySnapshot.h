#pragma once
// The open pregnancy as plain values, taken at the moment a window or a report asks for it:
// identity, dating, measurements and every risk. Texts are the fields as shown; numbers are
// the risk engine's values. Nothing here is recomputed by its readers.
#include <QDate>
#include <QString>

struct PregnancySnapshot {
    // Record
    QString recordName;          // program-wide record name (T21/DOSSIER)

    // Identity and age (upper frame)
    QString TITRE;               // title combo ("Mme")
    QString Nom;                 // family name as typed
    QString Prenom;              // first name
    QString RUE;
    QString VILLE;
    QString Code;                // record code (dating, gravidity, parity)
    QString Geste;
    QString Pare;
    QString NombreFoetus;
    QDate dt_DDN;                // birth date picker
    QString Age;                 // text of `Age`, as shown ("35 ans ", "30 ans 4 m.")
    bool atcd_T21_Oui = false;   // the "&Oui" option of `atcd_T21` is selected
    QString rr_AGE;              // text of `rr_AGE` ("1/384 a terme")
    QString rr_age_1;            // text of `rr_age_1` ("a 12,3 S.A = 1/269")
    QString rr_age_2;            // text of `rr_age_2`
    double ageRiskAtTerm = 0;         // probability behind rr_AGE (history increment included)
    double ageRiskAtUltrasound = 0;   // probability behind rr_age_1
    double ageRiskAtTripleTest = 0;   // probability behind rr_age_2

    // Dating (upper frame)
    QDate dt_DDR;                // last menstrual period
    bool chk_CR = false;         // regular cycles
    QDate DT_DDG;                // start of pregnancy
    QString Label_DPA;           // expected delivery date as shown
    QDate DT_SERO;               // date of the triple test
    float tripleTestWeeks = 0;   // decimal weeks on the triple-test date

    // Dating and nuchal measurement (middle frame)
    QDate DT_DATE;               // date of the measurement picker
    // The length or translucency was entered (set by the user or read from a record). When not,
    // the measurement's texts below are empty and its numbers 0.
    bool ultrasoundEntered = true;
    QString LCC;                 // text of `LCC` ("55 mm")
    QString CN;                  // text of `CN` ("1,5 mm")
    QString label_sa_cn;         // caption of `label_sa_cn` ("12,3 S.A")
    float ultrasoundGestationalAge = 0; // CRL age in weeks.days notation (12.3f)
    QDate ultrasoundStartOfPregnancy;   // start of pregnancy from the CRL (Label_DDG_PostEcho)
    float measuredNuchal = 0;    // measured NT in mm (sb_CN / 10)
    float medianNuchal = 0;      // median NT for the CRL in mm
    double mom = 0;              // measured / median, floor 0.78 applied
    double nuchalLikelihoodRatio = 0; // likelihood ratio of the MoM, cap 1000 applied
    QString rr_CN;               // text of `rr_CN`
    QString rr_cn_1;             // text of `rr_cn_1`
    QString rr_cn_2;             // text of `rr_cn_2`
    double nuchalRiskAtTerm = 0;       // probability behind rr_CN
    double nuchalRiskAtUltrasound = 0; // probability behind rr_cn_1
    double nuchalRiskAtTripleTest = 0; // probability behind rr_cn_2

    // Serum markers (lower frame)
    // "Marqueurs Non Faits" ticked while the serum frame is hidden: rr_MS then holds no
    // laboratory's result (only a default or the age risk) and the reports print no serum line.
    bool markersNotDone = false;
    QString rr_MS;               // text of `rr_MS` (the laboratory's N); empty, with the serum
                                 // and integrated values, until a result is entered
    long long laboratoryDenominator = 0; // that N as a number; 0 until one is entered
    double serumRisk = 0;        // 1/N plus the history increment
    QString RV_MS;               // text of `RV_MS` ("0,3" or "?")
    QString listLABOS;           // text of the laboratory combo `listLABOS`
    QString rr_RI;               // text of `rr_RI`
    QString rr_ri_1;             // text of `rr_ri_1`
    QString rr_ri_2;             // text of `rr_ri_2`
    double integratedDenominator = 0;             // N at term
    double integratedDenominatorAtUltrasound = 0; // N at the ultrasound; 0 until computed
    double integratedDenominatorAtTripleTest = 0; // N at the triple test; 0 until computed

    bool chk_MARQUEURS = false;          // markers entered
    bool chk_marqueurs_nonfaits = false; // markers not done
    QString alphaFP;
    QString betaHCG;
    QString Estriol;
    bool serumFrameShown = false;

    // Status bar
    QString statusMSG;           // text of the status panel "MSG"
};
