/*
 * Converts a record's leave dates to and from its CONGES section. leaveSection formats the dates
 * with sheetDate. leaveValues wraps them as the two INI values to write. leaveFromRecord
 * recomputes the dates from the record's stored start of pregnancy and its counts.
 * readLeaveSection returns whichever of the two keys are present. Only the normal prenatal start
 * and the normal postnatal end are kept; the pathological dates are never stored.
 */
#include "calendar/LeaveSection.h"

#include "calendar/GestationalDates.h"
#include "model/TextForms.h"
#include "platform/Ini.h"
#include "records/RecordKeys.h"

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

QList<api_Profiles::IniValue> leaveValues(const LeaveDates& dates)
{
    const StoredLeave stored = leaveSection(dates);
    return {{kSection, kPrenatal, stored.prenatal}, {kSection, kPostnatal, stored.postnatal}};
}

std::optional<LeaveDates> leaveFromRecord(const model::PregnancyRecord& open)
{
    namespace k = records::keys;
    const model::IniText record = open.view();
    // A record with no name under T21 gives nullopt before any date is parsed.
    if (record.text(k::T21, k::RecordName).isEmpty())
        return std::nullopt;
    const auto ddg = textforms::parseDate(record.text(k::T21, k::DDG));
    if (!ddg || !ddg->isValid())
        return std::nullopt;
    // The leave counts from the term date as the sheet shows it.
    const QDate term = textforms::parseDate(sheetDate(CalculeDates(*ddg).dpa)).value_or(QDate());
    // Missing PARE or NOMBRE count as "1": a first or second child, one fetus.
    return CalculeCongesPersos(term, record.text(k::DOSSIER, k::PARE, QStringLiteral("1")),
                               record.text(k::DOSSIER, k::NOMBRE, QStringLiteral("1")));
}

std::optional<StoredLeave> readLeaveSection(const model::PregnancyRecord& record)
{
    const std::optional<QString> pre = record.find(kSection, kPrenatal);
    const std::optional<QString> post = record.find(kSection, kPostnatal);
    if (!pre && !post)
        return std::nullopt;
    // When only one key exists, the other comes back as an empty string.
    return StoredLeave{pre.value_or(QString()), post.value_or(QString())};
}

} // namespace calendar
