/*
 * Copies the current state of the risk panel into a ReportSnapshot, so reports work from values
 * fixed at the moment of the command. Shown texts are read from the widgets, and numeric values
 * from the panel's computed values. The record name comes from the program state, and the status
 * message from the status panel. The assignments are grouped as age, ultrasound, then serum and
 * integrated risk.
 */
#include "reports/WindowSnapshot.h"

#include "mainwindow/Form1.h"
#include "platform/Ini.h"
#include "risk/RiskPanel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace reports {

ReportSnapshot snapshotFromWindow(const Form1& form)
{
    const RiskWidgets& w = form.panel()->widgets();
    const RiskValues& v = form.panel()->values();
    ReportSnapshot s;
    // stripNul is applied here just as ReportCommands does before its emptiness checks.
    s.recordName = api_Profiles::stripNul(form.state().recordName);

    s.dt_DDN = w.dt_DDN->date();
    s.Age = w.Age->text();
    s.atcd_T21_Oui = w.atcd_T21_Oui->isChecked();
    s.rr_AGE = w.rr_AGE->text();
    s.rr_age_1 = w.rr_age_1->text();
    s.rr_age_2 = w.rr_age_2->text();
    s.ageRiskAtTerm = v.ageRiskTerm;
    s.ageRiskAtUltrasound = v.ageRiskUltrasound;
    s.ageRiskAtTripleTest = v.ageRiskTripleTest;

    s.DT_DATE = w.DT_DATE->date();
    s.LCC = w.LCC->text();
    s.CN = w.CN->text();
    s.label_sa_cn = w.label_sa_cn->text();
    // The gestational age is narrowed to float here.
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

    s.rr_MS = w.rr_MS->text();
    s.serumRisk = v.serumRisk;
    s.RV_MS = w.RV_MS->text();
    // The laboratory is taken as the text currently shown in the combo box.
    s.listLABOS = w.listLABOS->currentText();
    s.rr_RI = w.rr_RI->text();
    s.rr_ri_1 = w.rr_ri_1->text();
    s.rr_ri_2 = w.rr_ri_2->text();
    // These three denominators are what adviceDenominator compares against zero. The triple-test
    // value takes precedence there when it is positive.
    s.integratedDenominator = v.integratedTerm;
    s.integratedDenominatorAtUltrasound = static_cast<double>(v.integratedUltrasound);
    s.integratedDenominatorAtTripleTest = static_cast<double>(v.integratedTripleTest);

    // The status panel's "MSG" text is taken as it reads now.
    s.statusMSG = form.statusPanel(QStringLiteral("MSG"));
    return s;
}

} // namespace reports
