// Patient identity, the birth-date rule, the history of trisomy 21 and the age risks.
#include "risk/RiskPanel.h"

#include "core/ListFiles.h"
#include "core/WidgetProps.h"
#include "platform/Ini.h"
#include "platform/Prompts.h"
#include "model/OBS_Calculs.h"
#include "risk/RiskHost.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace risktexts;

// Birth-date changes run their rule inside a scope. Each radio button emits toggled twice per
// switch, once off and once on, so only the on signal runs historyClick, once per switch. Name,
// first name and the two count boxes rebuild the record name. The town is upper-cased as it is
// typed.
void RiskPanel::connectPatientRules()
{
    connect(m_w.dt_DDN, &QDateEdit::dateChanged, this, [this] {
        const RefreshChain::Scope scope(m_chain);
        birthDateRule();
    });
    for (QRadioButton* option : {m_w.atcd_T21_Oui, m_w.atcd_T21_Non}) {
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (!on)
                return;
            const RefreshChain::Scope scope(m_chain);
            historyClick();
        });
    }

    connect(m_w.Nom, &QLineEdit::editingFinished, this, [this] { nomLeft(); });
    connect(m_w.Prenom->lineEdit(), &QLineEdit::editingFinished, this, [this] { prenomLeft(); });
    connect(m_w.VILLE, &QLineEdit::textChanged, this, [this] { villeChanged(); });
    for (QComboBox* count : {m_w.Geste, m_w.Pare})
        connect(count, &QComboBox::currentIndexChanged, this, [this] { m_host.rebuildRecordName(); });
}

// The public entry to the birth-date rule, wrapped in a scope so the refreshes it requests run
// once it returns.
void RiskPanel::runBirthDateRule()
{
    const RefreshChain::Scope scope(m_chain);
    birthDateRule();
}

// The guard allows depth 0 and 1. The outermost run, and the one nested run caused by setDate's
// dateChanged when the date is moved, both execute. A third level is skipped.
void RiskPanel::birthDateRule()
{
    // Runs once more, nested, after it moves an out-of-range birth date.
    const ReentryGuard guard(m_birthDateDepth, 2);
    if (!guard)
        return;

    const QDate birth = m_w.dt_DDN->date();
    const QDate reference = m_w.DT_DATE->date();
    m_v.ageInDays = OBS_Calculs::ageInDays(birth, reference);
    m_w.Age->setToolTip(daysText(m_v.ageInDays));
    // Years are taken as 365 days, so 7300 days gives 20.0.
    m_v.maternalAge = m_v.ageInDays / 365.0;

    // A record being loaded passes through half-filled dates: its age is judged once loaded.
    if (m_v.maternalAge > 46 && !m_loadingRecord) {
        prompts::msgBox(kTooOldText, kTooOldTitle, prompts::Icon::Information);
        m_v.maternalAge = 45;
        m_w.dt_DDN->setDate(reference.addYears(-45));
        return;
    }
    if (m_v.maternalAge < 18 && !m_loadingRecord) {
        prompts::msgBox(kTooYoungText, kTooYoungTitle, prompts::Icon::Information);
        m_v.maternalAge = 20;
        m_w.dt_DDN->setDate(reference.addYears(-20));
        return;
    }

    writeStatus(QStringLiteral("MED"), m_host.doctorName());
    const double ageRisk = OBS_Calculs::ageRiskAtTerm(m_v.maternalAge);
    // The at-term age risk includes the history increment. The denominator without history is kept
    // apart from the same base risk.
    m_v.ageRiskTerm = heldProbability(ageRisk + m_v.historyIncrement, 16);
    m_v.ageDenominatorWithoutHistory = denominator(heldProbability(ageRisk, 16));
    // A zero held risk leaves rr_AGE's text and tag unchanged.
    if (m_v.ageRiskTerm > 0) {
        m_v.ageDenominator = denominator(m_v.ageRiskTerm);
        widgetprops::setTag(m_w.rr_AGE, QString::number(m_v.ageDenominator));
        m_w.rr_AGE->setText(atTermText(m_v.ageDenominator));
    }
    m_w.Age->setText(OBS_Calculs::ageText(birth, reference));
    // The risk may have moved while its rounded text stayed the same: the rows that follow
    // from it are refreshed from the value, not from a change of the text.
    m_chain.request(RefreshChain::AgeRefresh);
}

// Sets the increment from the Oui button and recomputes the age risk. The serum integration is
// requested because its inputs follow from the age risk.
void RiskPanel::historyClick()
{
    m_v.historyIncrement = m_w.atcd_T21_Oui->isChecked() ? kHistoryIncrement : 0.0f;
    birthDateRule();
    m_chain.request(RefreshChain::SerumIntegration);
}

// Writes the age rows at ultrasound and triple test from the tags of their week labels, then
// colours only the rows that were computed. NtChange is requested last because the nuchal risk is
// the age risk times the likelihood ratio. Its bit is higher, so it runs in the same drain.
void RiskPanel::ageRiskRefresh()
{
    const bool atUltrasound = writeRiskRow(m_w.label_sa_cn, m_w.rr_age_1, m_v.ageRiskTerm, m_v.ageRiskUltrasound);
    const bool atTripleTest = writeRiskRow(m_w.Label_sa_TRI, m_w.rr_age_2, m_v.ageRiskTerm, m_v.ageRiskTripleTest);

    if (m_v.ageRiskTerm == 0)
        return;
    applyBand(m_w.rr_AGE, ageBand(denominator(m_v.ageRiskTerm)));
    if (atUltrasound)
        applyBand(m_w.rr_age_1, ageBand(denominator(m_v.ageRiskUltrasound)));
    if (atTripleTest)
        applyBand(m_w.rr_age_2, ageBand(denominator(m_v.ageRiskTripleTest)));
    m_chain.request(RefreshChain::NtChange);
}

void RiskPanel::nomLeft()
{
    m_w.Nom->setText(m_w.Nom->text().toUpper());
    m_host.rebuildRecordName();
}

void RiskPanel::prenomLeft()
{
    listfiles::addTypedEntry(m_w.Prenom);
    m_host.rebuildRecordName();
}

// Text is written back only when it differs. setText emits textChanged again, but that second pass
// finds the text already upper-case and stops. The cursor is restored because setText moves it to
// the end.
void RiskPanel::villeChanged()
{
    const QString upper = m_w.VILLE->text().toUpper();
    if (upper != m_w.VILLE->text()) {
        const int cursor = m_w.VILLE->cursorPosition();
        m_w.VILLE->setText(upper);
        m_w.VILLE->setCursorPosition(cursor);
    }
}
