/*
 * Builds a PregnancySnapshot from the risk panel's widgets, its computed values and the open
 * record. Every field is first copied as shown, texts from the controls and numbers from the
 * panel's values. Then the ultrasound part is blanked when no ultrasound was entered, and the
 * laboratory part when no laboratory result was entered. The blanking comes after the copying, so
 * it always overrides what was copied.
 */
#include "risk/PanelSnapshot.h"

#include "core/OpenRecord.h"
#include "platform/Ini.h"
#include "risk/RiskPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// The sliders' starting values are no measure: nothing of them is reported.
void leaveOutUltrasound(PregnancySnapshot& s)
{
    // Clears both the flag and every text and number taken from the ultrasound sliders, so nothing
    // of the starting values reaches the snapshot.
    s.ultrasoundEntered = false;
    for (QString* text : {&s.LCC, &s.CN, &s.label_sa_cn, &s.rr_CN, &s.rr_cn_1, &s.rr_cn_2})
        text->clear();
    s.ultrasoundGestationalAge = 0;
    s.ultrasoundStartOfPregnancy = QDate();
    s.measuredNuchal = s.medianNuchal = 0;
    s.mom = s.nuchalLikelihoodRatio = 0;
    s.nuchalRiskAtTerm = s.nuchalRiskAtUltrasound = s.nuchalRiskAtTripleTest = 0;
}

// Neither the slider's starting value nor the age risk standing in is a laboratory's result.
void leaveOutLaboratoryResult(PregnancySnapshot& s)
{
    // The integrated rows are cleared too, because without a laboratory result they would show
    // values built from the age risk standing in for one.
    for (QString* text : {&s.rr_MS, &s.RV_MS, &s.rr_RI, &s.rr_ri_1, &s.rr_ri_2})
        text->clear();
    s.laboratoryDenominator = 0;
    s.serumRisk = 0;
    s.integratedDenominator = s.integratedDenominatorAtUltrasound = s.integratedDenominatorAtTripleTest = 0;
}

} // namespace

PregnancySnapshot panelSnapshot(const RiskPanel& panel, const OpenRecord& record)
{
    const RiskWidgets& w = panel.widgets();
    const RiskValues& v = panel.values();
    PregnancySnapshot s;
    // The record name is passed through api_Profiles::stripNul before it is stored.
    s.recordName = api_Profiles::stripNul(record.state().recordName);

    s.TITRE = w.TITRE->currentText();
    s.Nom = w.Nom->text();
    s.Prenom = w.Prenom->currentText();
    s.RUE = w.RUE->text();
    s.VILLE = w.VILLE->text();
    s.Code = w.Code->text();
    s.Geste = w.Geste->currentText();
    s.Pare = w.Pare->currentText();
    s.NombreFoetus = w.NombreFoetus->currentText();

    s.dt_DDN = w.dt_DDN->date();
    s.Age = w.Age->text();
    s.atcd_T21_Oui = w.atcd_T21_Oui->isChecked();
    s.rr_AGE = w.rr_AGE->text();
    s.rr_age_1 = w.rr_age_1->text();
    s.rr_age_2 = w.rr_age_2->text();
    s.ageRiskAtTerm = v.ageRiskTerm;
    s.ageRiskAtUltrasound = v.ageRiskUltrasound;
    s.ageRiskAtTripleTest = v.ageRiskTripleTest;

    s.dt_DDR = w.dt_DDR->date();
    s.chk_CR = w.chk_CR->isChecked();
    s.DT_DDG = w.DT_DDG->date();
    s.Label_DPA = w.Label_DPA->text();
    s.DT_SERO = w.DT_SERO->date();
    s.tripleTestWeeks = v.tripleTestWeeks;

    s.DT_DATE = w.DT_DATE->date();
    s.LCC = w.LCC->text();
    s.CN = w.CN->text();
    s.label_sa_cn = w.label_sa_cn->text();
    // The weeks-and-days value, the integrated values below and the snapshot's fields differ in
    // type, so they are cast explicitly.
    s.ultrasoundGestationalAge = static_cast<float>(v.ultrasoundWeeksDays);
    s.ultrasoundStartOfPregnancy = v.ultrasoundStart;
    s.measuredNuchal = v.measuredNuchal;
    s.medianNuchal = v.medianNuchal;
    s.mom = v.mom;
    s.nuchalLikelihoodRatio = v.likelihoodRatio;
    s.rr_CN = w.rr_CN->text();
    s.rr_cn_1 = w.rr_cn_1->text();
    s.rr_cn_2 = w.rr_cn_2->text();
    s.nuchalRiskAtTerm = v.nuchalRiskTerm;
    s.nuchalRiskAtUltrasound = v.nuchalRiskUltrasound;
    s.nuchalRiskAtTripleTest = v.nuchalRiskTripleTest;

    // Markers count as not done only when the box is ticked and the serum frame is hidden. A shown
    // frame overrides the box.
    s.markersNotDone = w.chk_marqueurs_nonfaits->isChecked() && !v.serumFrameShown;
    s.rr_MS = w.rr_MS->text();
    s.laboratoryDenominator = v.laboratoryDenominator;
    s.serumRisk = v.serumRisk;
    s.RV_MS = w.RV_MS->text();
    s.listLABOS = w.listLABOS->currentText();
    s.rr_RI = w.rr_RI->text();
    s.rr_ri_1 = w.rr_ri_1->text();
    s.rr_ri_2 = w.rr_ri_2->text();
    s.integratedDenominator = v.integratedTerm;
    s.integratedDenominatorAtUltrasound = static_cast<double>(v.integratedUltrasound);
    s.integratedDenominatorAtTripleTest = static_cast<double>(v.integratedTripleTest);

    s.chk_MARQUEURS = w.chk_MARQUEURS->isChecked();
    s.chk_marqueurs_nonfaits = w.chk_marqueurs_nonfaits->isChecked();
    s.alphaFP = w.alphaFP->text();
    s.betaHCG = w.betaHCG->text();
    s.Estriol = w.Estriol->text();
    s.serumFrameShown = v.serumFrameShown;

    // The snapshot also keeps the status panel's MSG text, which holds messages such as the
    // length-out-of-range warning.
    s.statusMSG = record.statusPanel(QStringLiteral("MSG"));
    // Placed after every copy, so the blanking functions overwrite the copied values and not the
    // other way round.
    if (!v.ultrasoundEntered)
        leaveOutUltrasound(s);
    if (!panel.laboratoryEntered())
        leaveOutLaboratoryResult(s);
    return s;
}
