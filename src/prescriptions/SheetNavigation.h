#pragma once
// How the prescription sheets reach one another and the rest of the program. The sheets'
// commands (the triple-test request, the consent, the morphology request, the header editor,
// memos and filing) go through it; `PrescriptionCommands` implements it and owns the windows.
#include "documents/FileDrops.h"

#include <QString>

namespace prescriptions {

// The medical record's serology answers that pre-fill the request lines.
struct SerologyAnswers {
    bool toxoplasmosisNegative = false;
    bool rubellaNegative = false;
    bool rhesusNegative = false;
};

class SheetNavigation {
public:
    virtual ~SheetNavigation() = default;

    // The triple-test request: a hidden one is shown as it is; otherwise it is made and opened.
    virtual void openTriploRequest() = 0;
    // Hides the triple-test request; when none exists, one is made and opened unseen.
    virtual void hideTriploRequest() = 0;
    // The consent: a hidden one is shown as it is; otherwise it is made and opened.
    virtual void openConsent() = 0;
    // The morphology request, made and opened.
    virtual void openMorphoRequest() = 0;
    // The header editor, modal or not.
    virtual void openHeaderEditor(bool modal) = 0;
    // The patient's memo of a key ("TRIPLO", "DIABETE", "MORPHO").
    virtual void openMemo(const QString& key) = 0;
    // The filing routine for documents dropped onto a sheet (with the sheet's prefix).
    virtual documents::FileHandler documentFiler() = 0;
    // The medical record's answers, read through its window (made hidden when needed).
    virtual SerologyAnswers serologyAnswers() = 0;
};

} // namespace prescriptions
