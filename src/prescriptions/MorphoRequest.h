#pragma once
// The morphology ultrasound request `Frm_MORPHO` ("Demande d'échographie de Morphologie du 5°
// mois"): the request sheet without request lines, with the pregnancy's dating and nuchal
// measurement, the advice for the examination and its date (start of pregnancy + 20 weeks).
// Dropped documents are filed with the prefix "MORPHO_".
#include "prescriptions/RequestSheet.h"

namespace prescriptions {

class MorphoRequest : public RequestSheet {
    Q_OBJECT
public:
    MorphoRequest(OpenRecord& record, SheetNavigation& nav);

protected:
    void fillBody(const PregnancySnapshot& s) override;

private:
    void buildBody();
    void buildMenus();
    void toConsent();
};

} // namespace prescriptions
