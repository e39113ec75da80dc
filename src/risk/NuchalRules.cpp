// Nuchal translucency: crown-rump length, median, MoM, likelihood ratio and nuchal risks.
#include "risk/RiskPanel.h"

#include "model/TextForms.h"
#include "core/WidgetProps.h"
#include "model/OBS_Calculs.h"
#include "risk/RiskHost.h"

#include <QAction>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

using namespace risktexts;

// The length slider's rule runs inside a scope, so the four refreshes crlChange requests run once,
// after it returns. The translucency slider only requests NtChange, which runs at once when no
// scope is open and is otherwise deferred. A programmatic setValue emits valueChanged but no
// actionTriggered, so only the user's own moves mark the ultrasound as entered.
void RiskPanel::connectNuchalRules()
{
    connect(m_w.sb_LCC, &QScrollBar::valueChanged, this, [this] {
        const RefreshChain::Scope scope(m_chain);
        crlChange(true);
    });
    connect(m_w.sb_CN, &QScrollBar::valueChanged, this, [this] { m_chain.request(RefreshChain::NtChange); });
    // A move of the user's (mouse, wheel, keys) comes as an action before the value changes.
    for (QScrollBar* slider : {m_w.sb_LCC, m_w.sb_CN})
        connect(slider, &QScrollBar::actionTriggered, this, [this] { markUltrasoundEntered(); });
    // Any new translucency text shows the picture and the at-term nuchal risk row.
    connect(m_w.CN, &QLineEdit::textChanged, this, [this] {
        m_w.Picture4->show();
        m_w.rr_CN->show();
    });
    connect(m_mnuAffCn, &QAction::triggered, this, [this](bool ticked) { m_w.FrameCN->setVisible(ticked); });
}

// The guard lets only the outermost call run. A nested call, started by a write that moves sb_LCC
// again, is skipped. Out-of-range lengths only write a status message and leave the length fields
// alone, yet the dating below still runs from the last accepted crownRumpLength.
void RiskPanel::crlChange(bool newLength)
{
    const ReentryGuard guard(m_crlDepth, 1);
    if (!guard)
        return;
    const int value = m_w.sb_LCC->value();
    if (value < kSmallestCrl) {
        writeStatus(QStringLiteral("MSG"), kCrlTooSmall);
    } else if (value > kLargestCrl) {
        writeStatus(QStringLiteral("MSG"), kCrlTooLarge);
    } else {
        writeStatus(QStringLiteral("MED"), m_host.doctorName());
        m_v.crownRumpLength = static_cast<int16_t>(value);
        m_w.LCC->setText(QString::number(value) + QStringLiteral(" mm"));
        m_v.medianNuchal = OBS_Calculs::medianNuchal(m_v.crownRumpLength);
        m_w.labelCN50->setText(medianText(value, m_v.medianNuchal));
        // A new length: the measured translucency starts at the median. A new date keeps the
        // translucency the user measured.
        if (newLength)
            showMedianTranslucency();
    }

    // Dating from the last accepted length.
    m_v.pregnancyDays = static_cast<int16_t>(OBS_Calculs::crlAgeDays(m_v.crownRumpLength) - 14);
    // The start of pregnancy is the exam date less the pregnancy days. For example, if crlAgeDays
    // gives 84, pregnancyDays is 70, the start is 70 days before DT_DATE, and DT_SERO is set three
    // months after that start.
    m_v.ultrasoundStart = m_w.DT_DATE->date().addDays(-m_v.pregnancyDays);
    m_w.Label_DDG_PostEcho->setText(textforms::formatDate(m_v.ultrasoundStart, QStringLiteral("dddd dd mmm yyyy")));
    m_w.DT_SERO->setDate(textforms::addMonths(m_v.ultrasoundStart, 3));
    m_w.JG->setText(daysText(m_v.pregnancyDays));

    m_v.ultrasoundWeeksDays = OBS_Calculs::crlAgeWeeksDays(m_v.crownRumpLength);
    const QString tag = weeksTag(m_v.ultrasoundWeeksDays);
    m_w.label_sa_cn->setText(tag + QStringLiteral(" S.A"));
    widgetprops::setTag(m_w.label_sa_cn, tag);

    // Callers hold a scope open, so these four stages run after the rule ends, in bit order from
    // the age refresh onward.
    m_chain.request(RefreshChain::AgeRefresh | RefreshChain::NtChange | RefreshChain::NuchalRefresh
                    | RefreshChain::IntegratedRefresh);
}

// Nothing is computed until both a median (from an accepted length) and an age risk exist.
void RiskPanel::ntChange()
{
    if (m_v.medianNuchal == 0 || m_v.ageRiskTerm == 0)
        return;
    // The slider counts tenths of a millimetre, so a value of 15 gives 1.5 mm.
    m_v.measuredNuchal = m_w.sb_CN->value() / 10.0f;
    m_w.CN->setText(millimetresText(m_v.measuredNuchal));

    // The MoM is held at or above kMomFloor and the likelihood ratio at or below
    // kLikelihoodRatioCap, before either one scales the age risk.
    m_v.mom = std::max(OBS_Calculs::mom(m_v.measuredNuchal, m_v.medianNuchal), kMomFloor);
    m_w.LabelMOM->setText(momText(m_v.mom));
    m_w.LabelDELTA->setText(deltaText(m_v.measuredNuchal - m_v.medianNuchal));
    m_v.likelihoodRatio = std::min(OBS_Calculs::nuchalLikelihoodRatio(m_v.mom), kLikelihoodRatioCap);
    m_w.LabelLR->setText(likelihoodRatioText(m_v.likelihoodRatio));

    // A zero held risk stops here and leaves rr_CN's text and tag as they were.
    m_v.nuchalRiskTerm = heldProbability(m_v.likelihoodRatio * m_v.ageRiskTerm, 14);
    if (m_v.nuchalRiskTerm == 0)
        return;
    m_v.nuchalDenominator = denominator(m_v.nuchalRiskTerm);
    widgetprops::setTag(m_w.rr_CN, QString::number(m_v.nuchalDenominator));
    m_w.rr_CN->setText(atTermText(m_v.nuchalDenominator));
    // Refreshed from the value: near certainty many ratios share the text "1/1 a terme".
    m_chain.request(RefreshChain::NuchalRefresh);
}

// Each writeRiskRow returns true only when its row was computed with a nonzero risk. Only those
// rows get a band below; the rest keep their colours.
void RiskPanel::nuchalRefresh()
{
    const bool atUltrasound = writeRiskRow(m_w.label_sa_cn, m_w.rr_cn_1, m_v.nuchalRiskTerm, m_v.nuchalRiskUltrasound);
    const bool atTripleTest = writeRiskRow(m_w.Label_sa_TRI, m_w.rr_cn_2, m_v.nuchalRiskTerm, m_v.nuchalRiskTripleTest);

    if (m_v.nuchalRiskTerm == 0)
        return;
    // Until an ultrasound is entered, the rows show the starting values uncoloured, so any band
    // left from before is cleared.
    if (!m_v.ultrasoundEntered) {
        for (QWidget* row : {m_w.rr_CN, m_w.rr_cn_1, m_w.rr_cn_2})
            widgetprops::clearColours(row);
    } else {
        applyBand(m_w.rr_CN, nuchalBand(denominator(m_v.nuchalRiskTerm)));
        if (atUltrasound)
            applyBand(m_w.rr_cn_1, nuchalBand(denominator(m_v.nuchalRiskUltrasound)));
        if (atTripleTest)
            applyBand(m_w.rr_cn_2, nuchalBand(denominator(m_v.nuchalRiskTripleTest)));
    }
    // The integrated refresh also runs when the integration stops (a result above the scale):
    // the advice of a hidden frame follows the nuchal rows.
    m_chain.request(RefreshChain::SerumIntegration | RefreshChain::IntegratedRefresh);
}

// Runs once per entry. Later calls return before requesting anything, so repeated slider moves add
// no refreshes.
void RiskPanel::markUltrasoundEntered()
{
    if (m_v.ultrasoundEntered)
        return;
    m_v.ultrasoundEntered = true;
    // The rows shown so far take their bands and advice.
    m_chain.request(RefreshChain::NuchalRefresh);
}

// The scope defers the refresh until the flag is set, whichever way it goes.
void RiskPanel::setUltrasoundEntered(bool entered)
{
    const RefreshChain::Scope scope(m_chain);
    m_v.ultrasoundEntered = entered;
    m_chain.request(RefreshChain::NuchalRefresh);
}

// The ultrasound sliders are marked as entered before the range check, so a step refused at a
// limit still marks them. With value 84, maximum 84 and delta +1, nothing moves, but the flag is
// set.
void RiskPanel::stepSlider(QScrollBar* slider, int delta)
{
    if (slider == m_w.sb_LCC || slider == m_w.sb_CN)
        markUltrasoundEntered();
    const int target = slider->value() + delta;
    if (target >= slider->minimum() && target <= slider->maximum())
        slider->setValue(target);
}
