#pragma once
// The triple-test request `FrmBio_Triplo` ("Demande de TriploTest"): the request sheet with the
// triple test, the urine tests, the sample date (start of pregnancy + 3 months) and the
// laboratory's recommendations; it leads to the consent and the morphology request.
#include "prescriptions/RequestSheet.h"

namespace prescriptions {

class TriploRequest : public RequestSheet {
    Q_OBJECT
public:
    TriploRequest(OpenRecord& record, SheetNavigation& nav);

    // "TriploTest": the place only, then the line with the reference date.
    void changePlaceOnly();

protected:
    void fillBody(const PregnancySnapshot& s) override;

private:
    void buildBody();
    void buildMenus();
    void toConsent();
    void toMorpho();
};

} // namespace prescriptions
