// Serum markers: the laboratory's "1 sur N", its integration with the nuchal likelihood
// ratio, the integrated risks with their advice, and the serum frame's show and hide.
#include "risk/RiskPanel.h"

#include "core/ListFiles.h"
#include "core/WidgetProps.h"
#include "platform/Prompts.h"
#include "model/AdviceRules.h"
#include "model/OBS_Calculs.h"
#include "risk/RiskHost.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

using namespace risktexts;

void RiskPanel::connectSerumRules()
{
    connect(m_w.rr_MS, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The integration's own rewrite of the field does not start it again.
        if (m_serumTextDepth != 0)
            return;
        if (m_ageCopyDepth == 0)
            m_laboratoryText = text;
        m_chain.request(RefreshChain::SerumIntegration);
    });
    // A result typed by the user (not a load) brings, with the 2018 pathway, the reminder that
    // the laboratory's combined risk already holds the nuchal translucency; once per session.
    connect(m_w.rr_MS, &QLineEdit::editingFinished, this, [this] {
        if (m_combinedNoticeShown || m_w.rr_MS->text().trimmed().isEmpty()
            || adviceRules() != AdviceRules::Pathway2018)
            return;
        m_combinedNoticeShown = true;
        prompts::msgBox(combinedRiskNotice(), combinedRiskNoticeTitle(), prompts::Icon::Information);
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
    // The integrated rows are not refreshed while the frame is hidden: bring them up to date
    // (without a laboratory's result, they empty).
    m_chain.request(RefreshChain::SerumIntegration | RefreshChain::IntegratedRefresh);
}

void RiskPanel::CacheSERO()
{
    m_w.FrameSERO->hide();
    m_w.button_sero->show();
    m_w.chk_marqueurs_nonfaits->show();
    m_w.chk_marqueurs_nonfaits->raise();
    for (QLineEdit* f : {m_w.rr_age_2, m_w.rr_cn_2, m_w.rr_ri_2})
        f->hide();
    m_mnuViewSero->setChecked(false);
    m_v.serumFrameShown = false;
    // The advice now follows the nuchal rows.
    m_chain.request(RefreshChain::IntegratedRefresh);
}

void RiskPanel::serumViewCommand(bool shown)
{
    if (shown) {
        MontreSERO();
        // Shown again: the laboratory's value comes back; without one, the field waits for it.
        if (laboratoryEntered())
            restoreLaboratoryValue();
        else
            m_chain.request(RefreshChain::SerumIntegration);
        focusSerumEntry();
    } else {
        CacheSERO();
        // Hidden: the integration runs with the age risk as serum result; the laboratory's
        // value is kept for when the frame is shown again.
        putAgeRiskAsSerum();
    }
}

void RiskPanel::putAgeRiskAsSerum()
{
    // Without the history increment: the serum risk adds it (it would count twice otherwise).
    if (m_v.ageDenominatorWithoutHistory <= 0)
        return;
    const ReentryGuard copying(m_ageCopyDepth, 1);
    m_w.rr_MS->setText(QString::number(m_v.ageDenominatorWithoutHistory));
}

void RiskPanel::takeLoadedLaboratoryValue(std::optional<int> value)
{
    m_laboratoryText.reset();
    if (!value || !m_v.serumFrameShown)
        return;
    const QString text = QString::number(*value);
    m_laboratoryText = text;
    if (m_w.rr_MS->text() != text)
        m_w.rr_MS->setText(text);
}

void RiskPanel::restoreLaboratoryValue()
{
    if (m_laboratoryText && m_w.rr_MS->text() != *m_laboratoryText)
        m_w.rr_MS->setText(*m_laboratoryText);
}

void RiskPanel::focusSerumEntry()
{
    // The integration rewrites the field (and setText drops a selection): select afterwards.
    m_chain.whenSettled([this] {
        if (!m_w.rr_MS->isVisible())
            return;
        m_w.rr_MS->setFocus();
        m_w.rr_MS->selectAll();
    });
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
    restoreLaboratoryValue();
    m_chain.request(RefreshChain::SerumIntegration);
    focusSerumEntry();
}

void RiskPanel::serumSliderMoved(int value)
{
    const QString text = QString::number(value);
    if (m_w.rr_MS->text() != text)
        m_w.rr_MS->setText(text);
}

void RiskPanel::serumRatioChanged()
{
    if (m_serumTextDepth != 0)
        return;
    const QString text = QString::number(m_w.sb_MS->value());
    if (m_w.rr_MS->text() != text)
        m_w.rr_MS->setText(text);
}

bool RiskPanel::laboratoryEntered() const
{
    return m_laboratoryText && !m_laboratoryText->trimmed().isEmpty();
}

void RiskPanel::clearSerumRows()
{
    // The slider's starting value or the age risk is no result: the field waits for one. The
    // rows emptied here put nothing back into it.
    const ReentryGuard rewriting(m_serumTextDepth, 1);
    if (!m_w.rr_MS->text().isEmpty())
        m_w.rr_MS->clear();
    {
        const QSignalBlocker still(m_w.sb_MS);
        m_w.sb_MS->setValue(kSerumSliderStart);
    }
    m_v.laboratoryDenominator = 0;
    m_v.serumRisk = 0;
    m_v.serumDenominator = 0;
    m_v.integratedTerm = 0;
    m_v.integratedUltrasound = 0;
    m_v.integratedTripleTest = 0;
    for (QLineEdit* row : {m_w.RV_MS, m_w.rr_RI, m_w.rr_ri_1, m_w.rr_ri_2}) {
        row->clear();
        widgetprops::clearColours(row);
    }
    // The advice follows the nuchal rows until a result is entered.
    adviseFromNuchalRows();
}

void RiskPanel::serumIntegration()
{
    m_w.rr_RI->show();
    if (serumFrameShown() && !laboratoryEntered()) {
        clearSerumRows();
        return;
    }
    const SerumEntry entry = readSerumEntry(m_w.rr_MS->text());
    if (entry.kind == SerumEntry::Kind::Negative && !m_loadingRecord)
        prompts::msgBox(kSerumTooSmallText, kSerumTooSmallTitle, prompts::Icon::Error);
    if (m_w.rr_MS->text() != entry.rewrittenText) {
        // A rewrite only when the text changes: setText moves the cursor and drops a selection.
        const ReentryGuard rewriting(m_serumTextDepth, 1);
        m_w.rr_MS->setText(entry.rewrittenText);
    }
    if (entry.kind == SerumEntry::Kind::TooLarge)
        return;

    {
        // Following the field is no move of the user's: the slider's echo is not a new value.
        const ReentryGuard rewriting(m_serumTextDepth, 1);
        m_w.sb_MS->setValue(static_cast<int>(entry.n));
    }
    if (m_v.likelihoodRatio == 0)
        m_v.likelihoodRatio = 1; // no translucency measured yet
    m_v.laboratoryDenominator = entry.n;
    const SerumResult r = integrateSerum(entry.n, m_v.historyIncrement, m_v.likelihoodRatio);
    m_v.serumRisk = r.serumRisk;
    m_v.serumDenominator = r.serumDenominator;
    m_v.integratedTerm = r.integratedTerm;
    m_w.rr_RI->setText(atTermText(r.integratedTerm));
    m_chain.request(RefreshChain::IntegratedRefresh);

    m_w.RV_MS->setText(serumRatioText(m_v.serumRisk, m_v.ageRiskTripleTest));
    applyBand(m_w.RV_MS, serumRatioBand(m_w.RV_MS->text()));
}

void RiskPanel::integratedRefresh()
{
    if (!serumFrameShown()) {
        // A hidden frame has no integrated rows at the ultrasound and the triple test: they go
        // back to their blank-record text instead of keeping a value of earlier inputs (the
        // reports would print it). The advice follows the nuchal rows, which are shown.
        m_v.integratedUltrasound = 0;
        m_v.integratedTripleTest = 0;
        m_w.rr_ri_1->setText(QStringLiteral("0"));
        m_w.rr_ri_2->setText(QStringLiteral("0"));
        adviseFromNuchalRows();
        return;
    }
    m_w.label_RI_methode->setVisible(adviceRules() == AdviceRules::Pathway2018);
    if (m_v.integratedTerm == 0)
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

    if (adviceRules() == AdviceRules::Pathway2018) {
        // The laboratory's combined risk already holds the nuchal translucency: the advice
        // follows it as entered; the integrated rows are shown, coloured, and advise nothing.
        for (const auto& [field, n] : {std::pair{m_w.rr_RI, (long long)m_v.integratedTerm},
                                       std::pair{m_w.rr_ri_1, m_v.integratedUltrasound},
                                       std::pair{m_w.rr_ri_2, m_v.integratedTripleTest}}) {
            if (!m_v.ultrasoundEntered)
                widgetprops::clearColours(field);
            else if (n > 0)
                applyBand(field, nuchalBand(n));
        }
        const long long n = m_v.laboratoryDenominator;
        writeStatus(QStringLiteral("MSG"), pathwayAdvice(n));
        Feux(feuxLevel(nuchalBand(n)));
        return;
    }
    if (!m_v.ultrasoundEntered) {
        // Integrated with the sliders' starting translucency: shown, but no band and no advice.
        for (QLineEdit* row : {m_w.rr_RI, m_w.rr_ri_1, m_w.rr_ri_2})
            widgetprops::clearColours(row);
        writeStatus(QStringLiteral("MSG"), QString());
        return;
    }
    auto adviseFrom = [this](QLineEdit* field, long long n) {
        const Band band = nuchalBand(n);
        applyBand(field, band);
        writeStatus(QStringLiteral("MSG"), shownAdvice(band, n));
        Feux(feuxLevel(band));
    };
    adviseFrom(m_w.rr_RI, m_v.integratedTerm);
    if (atUltrasound)
        adviseFrom(m_w.rr_ri_1, m_v.integratedUltrasound);
    if (atTripleTest) {
        const Band band = nuchalBand(m_v.integratedTripleTest);
        applyBand(m_w.rr_ri_2, band);
        if (const std::optional<QString> advice = shownTripleTestAdvice(band, m_v.integratedTripleTest))
            writeStatus(QStringLiteral("MSG"), *advice);
    }
}

void RiskPanel::adviseFromNuchalRows()
{
    // A length outside the window keeps its message ("RECONVOQUER", "TROP TARD") in the panel.
    if (!m_v.ultrasoundEntered) {
        writeStatus(QStringLiteral("MSG"), QString());
        return;
    }
    const int length = m_w.sb_LCC->value();
    if (m_v.nuchalRiskTerm == 0 || length < kSmallestCrl || length > kLargestCrl)
        return;
    const auto advise = [this](double risk) {
        const long long n = denominator(risk);
        writeStatus(QStringLiteral("MSG"), shownAdvice(nuchalBand(n), n));
    };
    advise(m_v.nuchalRiskTerm);
    if (weeksRow(widgetprops::tag(m_w.label_sa_cn)).kind == WeeksRow::Kind::Compute && m_v.nuchalRiskUltrasound > 0)
        advise(m_v.nuchalRiskUltrasound);
}

void RiskPanel::markersTicked(bool ticked)
{
    m_w.cadre_MARQUEURS->setVisible(ticked);
    if (ticked)
        m_w.alphaFP->setFocus();
}
