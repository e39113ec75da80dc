// Pregnancy dating: start of pregnancy, expected delivery date, date of the measurement and
// gestational age on the triple-test date.
#include "risk/RiskPanel.h"

#include "model/TextForms.h"
#include "core/WidgetProps.h"
#include "platform/Clock.h"
#include "model/OBS_Calculs.h"
#include "risk/RiskHost.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

using namespace risktexts;

// Each date signal and the DDR button runs its rule inside a RefreshChain scope, so any refresh
// the rule requests (as setTripleTestLabel does) is made inside that scope.
void RiskPanel::connectDatingRules()
{
    connect(m_w.DT_DDG, &QDateEdit::dateChanged, this, [this] {
        const RefreshChain::Scope scope(m_chain);
        ddgChanged();
    });
    connect(m_w.DT_DATE, &QDateEdit::dateChanged, this, [this] {
        const RefreshChain::Scope scope(m_chain);
        measurementDateRule();
    });
    connect(m_w.DT_SERO, &QDateEdit::dateChanged, this, [this] {
        const RefreshChain::Scope scope(m_chain);
        tripleTestDateRule();
    });
    connect(m_w.Command6, &QPushButton::clicked, this, [this] {
        const RefreshChain::Scope scope(m_chain);
        ddgFromDdr();
    });
}

void RiskPanel::MiseAJour_Dates()
{
    // The delivery-date label and the status panel's SA gestational age both come from the
    // start-of-pregnancy date; the age is measured against today's clock date.
    const QDate start = m_w.DT_DDG->date();
    m_w.Label_DPA->setText(deliveryDateText(start));
    writeStatus(QStringLiteral("SA"), OBS_Calculs::gestationalAgeToday(start, clock_service::today()));
}

void RiskPanel::ddgChanged()
{
    // With a depth limit of 1, a nested call that arrives while this rule is already running (for
    // example through the date signals it sets off) returns at once.
    const ReentryGuard guard(m_ddgDepth, 1);
    if (!guard)
        return;
    // The triple-test age is refreshed first, then the delivery date and SA, then the
    // measurement-date rule.
    tripleTestDateRule();
    MiseAJour_Dates();
    measurementDateRule();
}

void RiskPanel::measurementDateRule()
{
    const ReentryGuard guard(m_measurementDepth, 1);
    if (!guard)
        return;
    // The record name is rebuilt last, after the birth-date and CRL rules have run for the new
    // measurement date.
    birthDateRule();
    crlChange(false);
    m_host.rebuildRecordName();
}

void RiskPanel::onMainWindowActivated()
{
    // Activation uses the scoped entry point, so its refresh requests fall inside a RefreshChain
    // scope just as those of the date signals do.
    runTripleTestDateRule();
}

void RiskPanel::runTripleTestDateRule()
{
    const RefreshChain::Scope scope(m_chain);
    tripleTestDateRule();
}

void RiskPanel::tripleTestDateRule()
{
    const ReentryGuard guard(m_tripleDepth, 1);
    if (!guard)
        return;
    // The weeks go into the shared values for the risk engine, and the tag and caption go to the
    // label, whose change test decides whether the risks are recomputed.
    const TripleTestAge age = tripleTestAge(m_w.DT_DDG->date(), m_w.DT_SERO->date());
    m_v.tripleTestWeeks = age.weeks;
    setTripleTestLabel(age.tag, age.caption);
}

void RiskPanel::setTripleTestLabel(const QString& tag, const QString& caption)
{
    // The risks at the triple test follow the label: they are recomputed when its caption
    // changes, and also when only its tag does (two ages outside the accepted window share
    // one caption).
    const bool changed = m_w.Label_sa_TRI->text() != caption || widgetprops::tag(m_w.Label_sa_TRI) != tag;
    widgetprops::setTag(m_w.Label_sa_TRI, tag);
    m_w.Label_sa_TRI->setText(caption);
    if (changed)
        m_chain.request(RefreshChain::AgeRefresh | RefreshChain::NuchalRefresh | RefreshChain::IntegratedRefresh);
}

void RiskPanel::ddgFromDdr()
{
    // The start of pregnancy is the DDR plus 14 days, so a DDR on day 1 of a month gives day 15.
    // setDate emits dateChanged only when the date really changes, so MiseAJour_Dates is also
    // called directly to refresh the labels in either case.
    m_w.DT_DDG->setDate(m_w.dt_DDR->date().addDays(14));
    MiseAJour_Dates();
}

void RiskPanel::ddgFromUltrasound()
{
    // An invalid ultrasound start leaves the start-of-pregnancy date as it is.
    if (m_v.ultrasoundStart.isValid())
        m_w.DT_DDG->setDate(m_v.ultrasoundStart);
}

void RiskPanel::seroFromUltrasound()
{
    // The serology date is set three months after the ultrasound-derived start, using calendar
    // months from textforms::addMonths.
    if (m_v.ultrasoundStart.isValid())
        m_w.DT_SERO->setDate(textforms::addMonths(m_v.ultrasoundStart, 3));
}

void RiskPanel::measurementDateToday(bool runRuleWhenUnchanged)
{
    const QDate today = clock_service::today();
    // When the date is already today, setDate would emit no dateChanged, so the rule runs directly
    // only if the caller asks for it; otherwise the signal from setDate runs it.
    if (m_w.DT_DATE->date() == today) {
        if (runRuleWhenUnchanged)
            measurementDateRule();
        return;
    }
    m_w.DT_DATE->setDate(today);
}
