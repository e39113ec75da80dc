/*
 * Builds the risk panel: the patient, nuchal and serum frames stacked vertically, plus the two
 * view actions. The rule files' connect functions are then wired, and this file holds their shared
 * helpers. Every refresh stage the RefreshChain drains comes back through runStage to one rule
 * method. applyBand and writeRiskRow colour and fill the risk rows for all the rules.
 * applyDefaults resets the whole form inside one scope, so the refreshes its steps request run
 * once, at its end.
 */
#include "risk/RiskPanel.h"

#include "core/ListFiles.h"
#include "core/WidgetProps.h"
#include "platform/Clock.h"
#include "model/OBS_Calculs.h"
#include "model/TextForms.h"
#include "risk/BandColours.h"
#include "risk/RiskHost.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <exception>

// The chain is given a callback into runStage, so each stage it drains calls the matching rule on
// this panel.
RiskPanel::RiskPanel(OpenRecord& host, QWidget* parent)
    : QWidget(parent)
    , m_host(host)
    , m_chain([this](RefreshChain::Stage s) { runStage(s); })
{
    setObjectName(QStringLiteral("RiskPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildPatientFrame());
    layout->addWidget(buildNuchalFrame());
    layout->addWidget(buildSerumArea());
    layout->addStretch();
    createViewActions();
    addAction(m_mnuAffCn);
    addAction(m_mnuViewSero);

    // Plausible dates before the defaults run, so that no rule sees an absurd age.
    const QDate today = clock_service::today();
    // These dates are set before any connect call, so they run no rule yet.
    for (QDateEdit* d : {m_w.DT_DATE, m_w.dt_DDR, m_w.DT_DDG, m_w.DT_SERO})
        d->setDate(today);
    m_w.dt_DDN->setDate(today.addYears(-20));

    connectPatientRules();
    connectDatingRules();
    connectNuchalRules();
    connectSerumRules();
    installFilters();
}

RiskPanel::~RiskPanel()
{
    // The controls are deleted after this object's members; a focus change while they go must
    // not reach the rules.
    for (QObject* child : findChildren<QObject*>()) {
        // Both the signal connections from each child to this panel and the event filters
        // installed on the children are removed.
        child->disconnect(this);
        child->removeEventFilter(this);
    }
}

// Each stage bit maps to one rule. The chain passes one bit at a time, lowest first.
void RiskPanel::runStage(RefreshChain::Stage s)
{
    switch (s) {
    case RefreshChain::AgeRefresh:
        ageRiskRefresh();
        break;
    case RefreshChain::NtChange:
        ntChange();
        break;
    case RefreshChain::NuchalRefresh:
        nuchalRefresh();
        break;
    case RefreshChain::SerumIntegration:
        serumIntegration();
        break;
    case RefreshChain::IntegratedRefresh:
        integratedRefresh();
        break;
    }
}

void RiskPanel::applyBand(QWidget* w, risktexts::Band band)
{
    const QColor back = risktexts::bandBackground(band);
    const QColor fore = risktexts::bandText(band);
    // The colours are skipped when they already match and the backColour property exists. On a
    // first call the property is absent, so the colours are always written once.
    if (widgetprops::backColour(w) == back && widgetprops::foreColour(w) == fore
        && w->property("backColour").isValid())
        return;
    widgetprops::setColours(w, back, fore);
}

// The label's tag chooses the case. Clear empties the field and returns false. Any other kind
// except Compute leaves the field alone. Compute scales the at-term risk by gestationalFactor for
// the tag's weeks into `held`, which is written even when it is zero. Only a nonzero result fills
// the field and returns true, which lets the caller colour the row.
bool RiskPanel::writeRiskRow(const QLabel* tagSource, QLineEdit* field, double riskAtTerm, double& held)
{
    const QString tag = widgetprops::tag(tagSource);
    const risktexts::WeeksRow r = risktexts::weeksRow(tag);
    if (r.kind == risktexts::WeeksRow::Kind::Clear)
        field->clear();
    if (r.kind != risktexts::WeeksRow::Kind::Compute)
        return false;
    held = riskAtTerm * OBS_Calculs::gestationalFactor(r.weeks);
    if (held == 0)
        return false;
    field->setText(risktexts::atWeeksText(tag, risktexts::denominator(held), risktexts::Row::AgeOrNuchal));
    return true;
}

void RiskPanel::writeStatus(const QString& key, const QString& text)
{
    m_host.setStatusPanel(key, text);
}

QString RiskPanel::listFilePath(const QString& fileName) const
{
    // List files sit directly in the host's configuration folder.
    return m_host.configFolder() + QLatin1Char('/') + fileName;
}

void RiskPanel::reloadList(QComboBox* list, const QString& fileName)
{
    listfiles::load(list, listFilePath(fileName));
}

void RiskPanel::Feux(int level)
{
    Q_UNUSED(level);
}

void RiskPanel::MAJ_LabelINFO() {}

namespace {

// Sets a slider, running its rule when the value is already there (the defaults must run the
// rule even when the slider did not move).
void setSliderAndRun(QScrollBar* slider, int value, const std::function<void()>& rule)
{
    // setValue emits nothing when the value is already there, so the rule is called directly.
    // setDateAndRun does the same for dates.
    if (slider->value() == value)
        rule();
    else
        slider->setValue(value);
}

void setDateAndRun(QDateEdit* edit, const QDate& date, const std::function<void()>& rule)
{
    if (edit->date() == date)
        rule();
    else
        edit->setDate(date);
}

} // namespace

void RiskPanel::showStartingLength()
{
    const RefreshChain::Scope scope(m_chain);
    // crlChange(true) also moves the translucency slider to the median, so both sliders start from
    // the starting length.
    setSliderAndRun(m_w.sb_LCC, kStartingCrl, [this] { crlChange(true); });
}

void RiskPanel::showMedianTranslucency()
{
    const RefreshChain::Scope scope(m_chain);
    // The median in millimetres becomes slider tenths. For example, a median of 1.2 mm sets 12.
    m_w.sb_CN->setValue(static_cast<int>(textforms::roundHalfEven(double(m_v.medianNuchal) * 10.0, 0)));
}

// Each step runs in its own try block, so a step that throws does not stop the others. Only the
// message of the last failure is kept, and an empty QString means no step threw. The single scope
// defers every requested refresh until the function returns.
QString RiskPanel::applyDefaults()
{
    const RefreshChain::Scope scope(m_chain);
    QString lastFailure;
    auto step = [&lastFailure](const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            lastFailure = QString::fromLocal8Bit(e.what());
        }
    };
    const QDate today = clock_service::today();

    // The exam date is set first, because the birth-date rule and the dating use it as the
    // reference.
    step([&] { m_w.DT_DATE->setDate(today); });
    step([&] {
        m_w.Nom->clear();
        m_w.Prenom->setEditText(QString());
        m_w.Code->clear();
    });
    step([&] {
        m_w.Pare->setCurrentIndex(0);
        m_w.Pare->setEditText(QStringLiteral("1"));
        m_w.Geste->setCurrentIndex(0);
        m_w.Geste->setEditText(QStringLiteral("1"));
        m_w.NombreFoetus->setCurrentIndex(0);
        m_w.NombreFoetus->setEditText(QStringLiteral("1"));
        m_w.RUE->clear();
        m_w.VILLE->clear();
    });
    step([&] { setDateAndRun(m_w.dt_DDN, today.addYears(-20), [this] { birthDateRule(); }); });
    step([&] {
        // The last period is set six weeks before today, and the pregnancy start 14 days after it.
        m_w.dt_DDR->setDate(today.addDays(-6 * 7));
        m_w.DT_DDG->setDate(m_w.dt_DDR->date().addDays(14));
        MiseAJour_Dates();
    });
    step([&] {
        // setChecked(true) on a button that is already checked emits nothing, so historyClick is
        // run directly to reset the increment.
        if (m_w.atcd_T21_Non->isChecked())
            historyClick();
        else
            m_w.atcd_T21_Non->setChecked(true);
    });
    step([&] {
        showStartingLength();
        setSliderAndRun(m_w.sb_MS, kSerumSliderStart, [this] { serumSliderMoved(kSerumSliderStart); });
        // The sliders' starting values are no ultrasound's and no laboratory's result.
        m_v.ultrasoundEntered = false;
        m_laboratoryText.reset();
        m_chain.request(RefreshChain::NuchalRefresh | RefreshChain::SerumIntegration);
    });
    step([&] {
        // Selects the first laboratory only when the list has any entry.
        if (m_w.listLABOS->count() > 0) {
            m_w.listLABOS->setCurrentIndex(0);
            m_w.listLABOS->setEditText(m_w.listLABOS->itemText(0));
        }
    });
    step([&] {
        for (QLineEdit* e : {m_w.alphaFP, m_w.betaHCG, m_w.Estriol})
            e->setText(QStringLiteral("0.00"));
    });
    return lastFailure;
}
