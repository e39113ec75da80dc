#include "calendar/LeaveSection.h"

#include "calendar/GestationalDates.h"
#include "platform/Ini.h"

namespace calendar {

namespace {

const QString kSection = QStringLiteral("CONGES");
const QString kPrenatal = QStringLiteral("PRENATAL");
const QString kPostnatal = QStringLiteral("POSTNATAL");

} // namespace

StoredLeave leaveSection(const LeaveDates& dates)
{
    return {sheetDate(dates.prenatal), sheetDate(dates.postnatal)};
}

bool writeLeaveSection(const QString& recordFile, const LeaveDates& dates, QString* error)
{
    if (recordFile.isEmpty()) {
        if (error)
            *error = QStringLiteral("Aucun fichier pour cette fiche");
        return false;
    }
    const StoredLeave stored = leaveSection(dates);
    const bool ok = api_Profiles::writeIniValues(
        {{kSection, kPrenatal, stored.prenatal}, {kSection, kPostnatal, stored.postnatal}}, recordFile);
    if (!ok && error)
        *error = api_Profiles::lastError();
    return ok;
}

std::optional<StoredLeave> readLeaveSection(const QString& recordFile)
{
    const std::optional<QString> pre = api_Profiles::findIni(kSection, kPrenatal, recordFile);
    const std::optional<QString> post = api_Profiles::findIni(kSection, kPostnatal, recordFile);
    if (!pre && !post)
        return std::nullopt;
    return StoredLeave{pre.value_or(QString()), post.value_or(QString())};
}

} // namespace calendar
