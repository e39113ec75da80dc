#pragma once
// The CONGES section of a record file: the patient's prenatal start and postnatal end, written
// each time the calendar is filled. Nothing in the program reads it back but the tests and
// the letters' callers that want the stored dates.
#include "calendar/MaternityLeave.h"

#include <QString>
#include <optional>

namespace calendar {

struct StoredLeave {
    QString prenatal;    // PRENATAL, dd/mm/yyyy
    QString postnatal;   // POSTNATAL, dd/mm/yyyy
};

StoredLeave leaveSection(const LeaveDates& dates);

// Writes both keys in one replace of the file; false with the reason in `error` on failure.
bool writeLeaveSection(const QString& recordFile, const LeaveDates& dates, QString* error = nullptr);

// The stored keys; nullopt when the file has no CONGES section keys.
std::optional<StoredLeave> readLeaveSection(const QString& recordFile);

} // namespace calendar
