#pragma once
// The prescriptions in the program: the header editor, the three request sheets, the consent
// and the alcohol questionnaire. Connects the main window's commands and right toolbar buttons,
// makes each window on first use, and lets the sheets open one another. A sheet shows one
// record: another record becoming current closes every sheet without its closing writes.
#include "prescriptions/SheetNavigation.h"

#include <QObject>
#include <QPointer>
#include <functional>

class OpenRecord;

namespace prescriptions {

class AuditQuestionnaire;
class ConsentSheet;
class DiabetesRequest;
class HeaderEditor;
class MorphoRequest;
class TriploRequest;

class PrescriptionCommands : public QObject, public SheetNavigation {
    Q_OBJECT
public:
    // `openRule` is the right toolbar's common rule (a named patient, the record saved, the main
    // window hidden); false stops the opening.
    PrescriptionCommands(OpenRecord& record, std::function<bool()> openRule);

    void setMemoOpener(std::function<void(const QString&)> openMemo) { m_openMemo = std::move(openMemo); }
    void setDocumentFiler(documents::FileHandler file) { m_fileDocuments = std::move(file); }

    void openTriploRequest() override;
    void hideTriploRequest() override;
    void openConsent() override;
    void openMorphoRequest() override;
    void openHeaderEditor(bool modal) override;
    void openMemo(const QString& key) override;
    documents::FileHandler documentFiler() override;
    SerologyAnswers serologyAnswers() override;

    void openDiabetesRequest();
    void openAuditQuestionnaire();

    // The open (or hidden) windows, null when there is none.
    TriploRequest* triploRequest() const;
    ConsentSheet* consent() const;

private:
    TriploRequest* makeTriploRequest();
    void discardAll();

    OpenRecord& m_record;
    std::function<bool()> m_openRule;
    std::function<void(const QString&)> m_openMemo;
    documents::FileHandler m_fileDocuments;
    QPointer<TriploRequest> m_triplo;
    QPointer<ConsentSheet> m_consent;
    QPointer<MorphoRequest> m_morpho;
    QPointer<DiabetesRequest> m_diabetes;
    QPointer<AuditQuestionnaire> m_audit;
    QPointer<HeaderEditor> m_headerEditor;
};

} // namespace prescriptions
