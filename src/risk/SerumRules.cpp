// Serum markers: the laboratory's "1 sur N", its integration with the nuchal likelihood
// ratio, the integrated risks with their advice, and the serum frame's show and hide.
#include "risk/RiskPanel.h"

#include "core/ListFiles.h"
#include "core/WidgetProps.h"
#include "platform/Prompts.h"
#include "risk/OBS_Calculs.h"
#include "risk/RiskHost.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

using namespace risktexts;

void RiskPanel::connectSerumRules()
{
    connect(m_w.rr_MS, &QLineEdit::textChanged, this, [this] {
        // The integration's own rewrite of the field does not start it again.
        if (m_serumTextDepth == 0)
            m_chain.request(RefreshChain::SerumIntegration);
    });
    const std::pair<QPushButton*, const char*> scale[] = {
        {m_w.Command5, "1"}, {m_w.Command4, "10"}, {m_w.Command1, "100"}, {m_w.Command2, "1000"}, {m_w.Command3, "10000"}};
    for (const auto& [button, value] : scale) {
        const QString text = QString::fromLatin1(value);
        connect(button, &QPushButton::clicked, this, [this, text] {
            const RefreshChain::Scope scope(m_chain);
            m_w.rr_MS->setText(text);
        });
    }
    connect(m_w.sb_MS, &QScrollBar::valueChanged, this, [this](int value) {
        const RefreshChain::Scope scope(m_chain);
        serumSliderMoved(value);
    });
    connect(m_w.RV_MS, &QLineEdit::textChanged, this, [this] { serumRatioChanged(); });
    connect(m_w.rr_RI, &QLineEdit::textChanged, this, [this] { m_chain.request(RefreshChain::IntegratedRefresh); });
    connect(m_mnuViewSero, &QAction::triggered, this, [this](bool ticked) {
        const RefreshChain::Scope scope(m_chain);
        serumViewCommand(ticked);
    });
    connect(m_w.button_sero, &QPushButton::clicked, this, [this] {
        const RefreshChain::Scope scope(m_chain);
        tripleTestReceived();
    });
    connect(m_w.listLABOS->lineEdit(), &QLineEdit::editingFinished, this, [this] { listfiles::addTypedEntry(m_w.listLABOS); });
    connect(m_w.chk_MARQUEURS, &QCheckBox::toggled, this, [this](bool ticked) { markersTicked(ticked); });
    for (QLineEdit* marker : {m_w.alphaFP, m_w.betaHCG, m_w.Estriol})
        connect(marker, &QLineEdit::textChanged, this, [this] { m_host.setModified(); });
}

bool RiskPanel::serumFrameShown() const
{
    return !m_w.FrameSERO->isHidden();
}

void RiskPanel::MontreSERO()
{
    const RefreshChain::Scope scope(m_chain);
    m_host.showMainWindow();
    m_w.FrameSERO->show();
    m_w.button_sero->hide();
    m_w.chk_marqueurs_nonfaits->hide();
    m_mnuViewSero->setChecked(true);
    for (QLineEdit* f : {m_w.rr_age_2, m_w.rr_cn_2, m_w.rr_ri_2})
        f->show();
    m_v.serumFrameShown = true;
    // The integrated rows are not refreshed while the frame is hidden: bring them up to date.
    m_chain.request(RefreshChain::IntegratedRefresh);
}

void RiskPanel::CacheSERO()
{
    m_host.setModified();
    m_w.FrameSERO->hide();
    m_w.button_sero->show();
    m_w.chk_marqueurs_nonfaits->show();
    m_w.chk_marqueurs_nonfaits->raise();
    for (QLineEdit* f : {m_w.rr_age_2, m_w.rr_cn_2, m_w.rr_ri_2})
        f->hide();
    m_mnuViewSero->setChecked(false);
    m_v.serumFrameShown = false;
}

void RiskPanel::serumViewCommand(bool shown)
{
    if (shown) {
        MontreSERO();
        m_w.rr_MS->setFocus();
        m_w.rr_MS->selectAll();
    } else {
        CacheSERO();
    }
    // Starts the integration with the age risk at term as serum result.
    m_w.rr_MS->setText(widgetprops::tag(m_w.rr_AGE));
}

void RiskPanel::tripleTestReceived()
{
    ddgFromUltrasound();
    seroFromUltrasound();
    setTripleTestLabel(widgetprops::tag(m_w.Label_sa_TRI), QStringLiteral("15 S.A"));
    m_chain.request(RefreshChain::IntegratedRefresh);
    tripleTestDateRule();
    m_w.chk_marqueurs_nonfaits->setChecked(false);
    MontreSERO();
    if (m_w.rr_MS->isVisible()) {
        m_w.rr_MS->setFocus();
        m_w.rr_MS->selectAll();
    }
}

void RiskPanel::serumSliderMoved(int value)
{
    m_host.setModified();
    m_w.rr_MS->setText(QString::number(value));
}

void RiskPanel::serumRatioChanged()
{
    m_host.setModified();
    m_w.rr_MS->setText(QString::number(m_w.sb_MS->value()));
}

void RiskPanel::serumIntegration()
{
    m_w.rr_RI->show();
    const SerumEntry entry = readSerumEntry(m_w.rr_MS->text());
    if (entry.kind == SerumEntry::Kind::Negative)
        prompts::msgBox(kSerumTooSmallText, kSerumTooSmallTitle, prompts::Icon::Error);
    {
        const ReentryGuard rewriting(m_serumTextDepth, 1);
        m_w.rr_MS->setText(entry.rewrittenText);
    }
    if (entry.kind == SerumEntry::Kind::TooLarge)
        return;

    m_w.sb_MS->setValue(static_cast<int>(entry.n));
    if (m_v.likelihoodRatio == 0)
        m_v.likelihoodRatio = 1; // no translucency measured yet
    const SerumResult r = integrateSerum(entry.n, m_v.historyIncrement, m_v.likelihoodRatio);
    m_v.serumRisk = r.serumRisk;
    m_v.serumDenominator = r.serumDenominator;
    m_v.integratedTerm = r.integratedTerm;
    m_w.rr_RI->setText(atTermText(r.integratedTerm));

    m_w.RV_MS->setText(serumRatioText(m_v.serumRisk, m_v.ageRiskTripleTest));
    applyBand(m_w.RV_MS, serumRatioBand(m_w.RV_MS->text()));
}

void RiskPanel::integratedRefresh()
{
    if (!serumFrameShown() || m_v.integratedTerm == 0)
        return;
    auto row = [this](const QLabel* source, QLineEdit* field, long long& held) {
        const QString tag = widgetprops::tag(source);
        const WeeksRow r = weeksRow(tag);
        if (r.kind == WeeksRow::Kind::Clear)
            field->clear();
        if (r.kind != WeeksRow::Kind::Compute)
            return false;
        held = dividedDenominator(m_v.integratedTerm / OBS_Calculs::gestationalFactor(r.weeks));
        field->setText(atWeeksText(tag, held, Row::Integrated));
        return true;
    };
    const bool atUltrasound = row(m_w.label_sa_cn, m_w.rr_ri_1, m_v.integratedUltrasound);
    const bool atTripleTest = row(m_w.Label_sa_TRI, m_w.rr_ri_2, m_v.integratedTripleTest);

    auto adviseFrom = [this](QLineEdit* field, long long n) {
        const Band band = nuchalBand(n);
        applyBand(field, band);
        writeStatus(QStringLiteral("MSG"), integratedAdvice(band));
        Feux(feuxLevel(band));
    };
    adviseFrom(m_w.rr_RI, m_v.integratedTerm);
    if (atUltrasound)
        adviseFrom(m_w.rr_ri_1, m_v.integratedUltrasound);
    if (atTripleTest) {
        const Band band = nuchalBand(m_v.integratedTripleTest);
        applyBand(m_w.rr_ri_2, band);
        if (const std::optional<QString> advice = tripleTestAdvice(band))
            writeStatus(QStringLiteral("MSG"), *advice);
    }
}

void RiskPanel::markersTicked(bool ticked)
{
    m_host.setModified();
    m_w.cadre_MARQUEURS->setVisible(ticked);
    if (ticked)
        m_w.alphaFP->setFocus();
}
