#include "prescriptions/PrescriptionCommands.h"

#include "core/CommandBinding.h"
#include "core/OpenRecord.h"
#include "dossier/DossierSections.h"
#include "dossier/DossierSections.h"
#include "platform/Clock.h"
#include "prescriptions/AuditQuestionnaire.h"
#include "prescriptions/ConsentSheet.h"
#include "prescriptions/DiabetesRequest.h"
#include "prescriptions/HeaderEditor.h"
#include "prescriptions/MorphoRequest.h"
#include "prescriptions/TriploRequest.h"

#include <QAction>

namespace prescriptions {

namespace {

// Shows a window kept hidden, in front.
void showAgain(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

PrescriptionCommands::PrescriptionCommands(OpenRecord& record,
                                           std::function<bool()> openRule)
    : QObject(record.mainWindow()), m_record(record), m_openRule(std::move(openRule))
{
    connectCommand(record.command(QStringLiteral("mnuENTETES")), this, [this] { openHeaderEditor(true); });
    connectCommand(record.command(QStringLiteral("mnu_TriploTest")), this, [this] { openConsent(); });
    // The right toolbar's buttons: the common rule first (named patient, saved record, main
    // window hidden).
    const std::pair<const char*, void (PrescriptionCommands::*)()> buttons[] = {
        {"Consentement", &PrescriptionCommands::openConsent},
        {"Triplo", &PrescriptionCommands::openTriploRequest},
        {"Morpho", &PrescriptionCommands::openMorphoRequest},
        {"Diabete", &PrescriptionCommands::openDiabetesRequest},
        {"Audit", &PrescriptionCommands::openAuditQuestionnaire},
    };
    for (const auto& [key, open] : buttons)
        connectCommand(record.command(QStringLiteral("Toolbar2/") + QLatin1String(key)), this, [this, open] {
            if (!m_openRule || m_openRule())
                (this->*open)();
        });
    // The sheets show one record: another record becoming current closes them without their
    // closing writes, which would go into the new record's file.
    connect(&record.record(), &model::PregnancyRecord::replaced, this, &PrescriptionCommands::discardAll);
}

TriploRequest* PrescriptionCommands::triploRequest() const
{
    return m_triplo;
}

ConsentSheet* PrescriptionCommands::consent() const
{
    return m_consent;
}

void PrescriptionCommands::discardAll()
{
    for (QWidget* window : std::initializer_list<QWidget*>{m_triplo, m_consent, m_morpho, m_diabetes, m_audit})
        if (window)
            delete window;
}

TriploRequest* PrescriptionCommands::makeTriploRequest()
{
    m_triplo = new TriploRequest(m_record, *this);
    return m_triplo;
}

void PrescriptionCommands::openTriploRequest()
{
    if (m_triplo) {
        showAgain(m_triplo);
        return;
    }
    makeTriploRequest()->openSheet();
}

void PrescriptionCommands::hideTriploRequest()
{
    if (!m_triplo) {
        // Made and opened unseen: its opening writes the request's date and lines.
        makeTriploRequest()->setAttribute(Qt::WA_DontShowOnScreen, true);
        m_triplo->openSheet();
        m_triplo->setAttribute(Qt::WA_DontShowOnScreen, false);
    }
    m_triplo->hide();
}

void PrescriptionCommands::openConsent()
{
    if (m_consent) {
        showAgain(m_consent);
        return;
    }
    m_consent = new ConsentSheet(m_record, *this);
    m_consent->openSheet();
}

void PrescriptionCommands::openMorphoRequest()
{
    if (m_morpho) {
        showAgain(m_morpho);
        return;
    }
    m_morpho = new MorphoRequest(m_record, *this);
    m_morpho->openSheet();
}

void PrescriptionCommands::openDiabetesRequest()
{
    if (m_diabetes) {
        showAgain(m_diabetes);
        return;
    }
    m_diabetes = new DiabetesRequest(m_record, *this);
    m_diabetes->openSheet();
}

void PrescriptionCommands::openAuditQuestionnaire()
{
    if (m_audit) {
        showAgain(m_audit);
        return;
    }
    m_audit = new AuditQuestionnaire(m_record);
    m_audit->openSheet();
}

void PrescriptionCommands::openHeaderEditor(bool modal)
{
    if (!m_headerEditor)
        m_headerEditor = new HeaderEditor(m_record);
    m_headerEditor->open(modal);
}

void PrescriptionCommands::openMemo(const QString& key)
{
    if (m_openMemo)
        m_openMemo(key);
}

documents::FileHandler PrescriptionCommands::documentFiler()
{
    return m_fileDocuments;
}

SerologyAnswers PrescriptionCommands::serologyAnswers()
{
    // The open record holds the medical record's answers as they stand.
    const dossier::DossierValues v = dossier::readDossier(m_record.record().view(), 0, clock_service::today());
    // A serology not known to be positive is proposed; the agglutinins for a known negative rhesus.
    return {v.toxoplasmosisPositive != true, v.rubellaPositive != true, v.rhesusPositive == false};
}

} // namespace prescriptions
