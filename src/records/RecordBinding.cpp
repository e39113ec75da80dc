/*
 * Moves values between the risk panel and the record. collectRecord turns the fields and the
 * panel's computed values into the text forms kept in the file. loadContext captures the dates the
 * window showed before a load. applyRecord puts a read record back in a fixed order, applying each
 * optional value only when present, and lets the panel's rules run between the steps.
 */
#include "records/RecordBinding.h"

#include "core/OpenRecord.h"
#include "model/TextForms.h"
#include "core/WidgetProps.h"
#include "platform/Clock.h"
#include "platform/Ini.h"
#include "risk/RiskPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

namespace records {

namespace {

QString checkText(const QCheckBox* box)
{
    // A tick is stored as "1" and no tick as "0".
    return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

void setChecked(QCheckBox* box, bool ticked)
{
    // A click, so that the box's rule runs as it does for a user.
    if (box->isChecked() != ticked)
        box->click();
}

// An out-of-range value is pinned to the nearest bound: on a 0–100 slider, 150 becomes 100 and -3
// becomes 0.
void setBounded(QScrollBar* slider, int value)
{
    slider->setValue(std::clamp(value, slider->minimum(), slider->maximum()));
}

void setComboText(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text);
    // An item is picked only on an exact text match. Otherwise an editable combo shows the text as
    // typed, and a non-editable one keeps its current item.
    if (index >= 0 && combo->itemText(index) == text)
        combo->setCurrentIndex(index);
    else if (combo->isEditable())
        combo->setEditText(text);
}

} // namespace

StoredRecord collectRecord(const RiskPanel& panel, const OpenRecord& form)
{
    const RiskWidgets& w = panel.widgets();
    const RiskValues& v = panel.values();
    StoredRecord r;
    r.titre = w.TITRE->currentText();
    // The surname and the town are stored in upper case, whatever case was typed.
    r.nom = w.Nom->text().toUpper();
    r.prenom = w.Prenom->currentText();
    r.dateNaissance = textforms::dateText(w.dt_DDN->date());
    r.rue = w.RUE->text();
    r.ville = w.VILLE->text().toUpper();
    // The modification date is the time of collection, not a value read from the window.
    r.dateModification = textforms::dateTimeText(clock_service::now());
    r.ageCalendaire = w.Age->text();
    r.code = w.Code->text();
    r.recordName = form.state().recordName;
    r.dateReference = textforms::dateText(w.DT_DATE->date());
    r.dateDR = textforms::dateText(w.dt_DDR->date());
    r.cyclesReguliers = checkText(w.chk_CR);
    r.ddg = textforms::dateText(w.DT_DDG->date());
    r.datePresumeeAccouchement = w.Label_DPA->text();
    r.dateTriploTest = textforms::dateText(w.DT_SERO->date());
    r.geste = w.Geste->currentText();
    r.pare = w.Pare->currentText();
    r.nombreFoetus = w.NombreFoetus->currentText();
    r.atcdT21 = textforms::flagText(w.atcd_T21_Oui->isChecked());
    r.labo = w.listLABOS->currentText();
    r.longueurCC = QString::number(v.crownRumpLength);
    r.nuqueMediane = textforms::singleText(v.medianNuchal);
    r.nuqueMesuree = textforms::singleText(v.measuredNuchal);
    r.multipleMediane = textforms::doubleText(v.mom);
    r.rapportVraisemblance = textforms::doubleText(v.likelihoodRatio);
    r.risqueNuque = w.rr_CN->text();
    r.marqueursNonFaits = checkText(w.chk_marqueurs_nonfaits);
    // The serum and combined risks are stored only when the laboratory values were entered;
    // otherwise those fields keep the record's defaults.
    if (panel.laboratoryEntered()) {
        r.seroTest = w.rr_MS->text();
        r.risqueCombine = w.rr_RI->text();
    }
    r.afp = w.alphaFP->text();
    r.hcg = w.betaHCG->text();
    r.ue3 = w.Estriol->text();
    r.sero = textforms::flagText(v.serumFrameShown);
    r.marqueurs = checkText(w.chk_MARQUEURS);
    return r;
}

LoadContext loadContext(const RiskPanel& panel)
{
    const RiskWidgets& w = panel.widgets();
    LoadContext c;
    c.today = clock_service::today();
    c.measurementDate = w.DT_DATE->date();
    c.lastPeriodDate = w.dt_DDR->date();
    c.birthDate = w.dt_DDN->date();
    return c;
}

QString applyRecord(RiskPanel& panel, OpenRecord& form, const LoadedRecord& r)
{
    const RiskWidgets& w = panel.widgets();
    ProgramState& state = form.state();

    // The dates come first, so the MiseAJour_Dates call below recomputes the expected delivery
    // from the loaded start of pregnancy.
    if (r.dateReference)
        w.DT_DATE->setDate(*r.dateReference);
    if (r.dateDR)
        w.dt_DDR->setDate(*r.dateDR);
    if (r.cyclesReguliers)
        w.chk_CR->setChecked(*r.cyclesReguliers);
    if (r.ddg)
        w.DT_DDG->setDate(*r.ddg);
    // The expected delivery (and the status bar's weeks) always follow the start of pregnancy,
    // whatever caption the file holds: a record made or mended by hand may keep another date.
    panel.MiseAJour_Dates();
    state.recordName = r.recordName;
    setComboText(w.TITRE, r.titre);
    w.Nom->setText(r.nom);
    w.Prenom->setEditText(r.prenom);
    if (r.birthDate)
        w.dt_DDN->setDate(*r.birthDate);
    // The birth-date rule runs after the birth date is set, even when the record has none.
    panel.runBirthDateRule();
    w.RUE->setText(r.rue);
    w.VILLE->setText(r.ville);
    w.Code->setText(r.code);
    state.recordName = r.recordName;
    w.Frame1->setTitle(widgetprops::captionText(api_Profiles::stripNul(r.recordName)));
    // A name-derived identity overrides the nom, prenom and code that were just set from the
    // stored fields.
    if (r.identityFromName) {
        w.Nom->setText(r.identityFromName->nom);
        w.Prenom->setEditText(r.identityFromName->prenom);
        w.Code->setText(r.identityFromName->code);
    }
    setComboText(w.Geste, r.geste);
    setComboText(w.Pare, r.pare);
    setComboText(w.NombreFoetus, r.nombreFoetus);
    if (r.atcdT21)
        (*r.atcdT21 ? w.atcd_T21_Oui : w.atcd_T21_Non)->click();
    if (r.sero) {
        // The menu action is brought in line first, and then the serum frame is shown or hidden to
        // match.
        panel.serumViewAction()->setChecked(*r.sero);
        if (*r.sero)
            panel.MontreSERO();
        else
            panel.CacheSERO();
    }
    if (r.marqueurs)
        setChecked(w.chk_MARQUEURS, *r.marqueurs);
    if (r.marqueursNonFaits)
        w.chk_marqueurs_nonfaits->setChecked(*r.marqueursNonFaits);
    if (r.afp)
        w.alphaFP->setText(*r.afp);
    if (r.hcg)
        w.betaHCG->setText(*r.hcg);
    if (r.ue3)
        w.Estriol->setText(*r.ue3);
    setComboText(w.listLABOS, r.labo);
    // A missing length shows the slider's starting length instead.
    if (r.longueurCC)
        setBounded(w.sb_LCC, *r.longueurCC);
    else
        panel.showStartingLength();
    if (r.nuqueTenths)
        setBounded(w.sb_CN, *r.nuqueTenths);
    else
        panel.showMedianTranslucency();
    // The translucency means nothing without its length, nor the length without its measure.
    panel.setUltrasoundEntered(r.longueurCC && r.nuqueTenths);
    if (r.seroTest) {
        setBounded(w.sb_MS, *r.seroTest);
        // The tag is set only for an in-range value. A clamped out-of-range value moves the slider
        // but leaves the tag untouched.
        if (*r.seroTest >= w.sb_MS->minimum() && *r.seroTest <= w.sb_MS->maximum())
            widgetprops::setTag(w.rr_AGE, QString::number(*r.seroTest));
    }
    // The panel is handed the optional even when it is empty.
    panel.takeLoadedLaboratoryValue(r.seroTest);
    // The saved date of the triple test comes last: the crown-rump length's change rule resets
    // it, and the record must come back with the date the user set.
    if (r.dateTriploTest)
        w.DT_SERO->setDate(*r.dateTriploTest);
    // Only the last failure is returned; earlier ones are left in the record's errors.
    return r.lastError;
}

} // namespace records
