#pragma once
// The CONGES section of a record: the patient's prenatal start and postnatal end, kept in
// step with the record's dating. Nothing in the program reads it back but the tests and the
// letters' callers that want the stored dates.
#include "calendar/MaternityLeave.h"
#include "model/PregnancyRecord.h"

#include <QString>
#include <optional>

namespace calendar {

struct StoredLeave {
    QString prenatal;    // PRENATAL, dd/mm/yyyy
    QString postnatal;   // POSTNATAL, dd/mm/yyyy
};

StoredLeave leaveSection(const LeaveDates& dates);

// Both keys as the record keeps them.
QList<api_Profiles::IniValue> leaveValues(const LeaveDates& dates);

// The leave dates of the record's stored dating (DDG, PARE, NOMBRE), as the calendar shows
// them; nullopt for a record without a name or a start of pregnancy.
std::optional<LeaveDates> leaveFromRecord(const model::PregnancyRecord& record);

// The stored keys; nullopt when the record has no CONGES section keys.
std::optional<StoredLeave> readLeaveSection(const model::PregnancyRecord& record);

} // namespace calendar
