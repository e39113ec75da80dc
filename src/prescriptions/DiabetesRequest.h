#pragma once
// The diabetes screening request `frmBio_DIABETE` ("Dépistage du diabète Gestationnel"): the
// request sheet with the glucose tests (printed, never saved), the serologies still due, a
// urine test and the sample date (start of pregnancy + 5 months). Dropped documents are filed
// with the prefix "DIAB_".
#include "prescriptions/RequestSheet.h"

namespace prescriptions {

class DiabetesRequest : public RequestSheet {
    Q_OBJECT
public:
    DiabetesRequest(OpenRecord& record, SheetNavigation& nav);

protected:
    void fillBody(const PregnancySnapshot& s) override;

private:
    void buildBody();
    void buildMenus();
};

} // namespace prescriptions
