/*
 * Turns a pregnancy snapshot into the display texts of a CalendarSheet. fillSheet formats the
 * patient lines, computes the gestational dates and the consultations grid, then computes the
 * leave from the displayed term. runOpeningSequence sets the prescriber lines first and fills the
 * rest only for a named record.
 */
#include "calendar/CalendarSheet.h"

#include "calendar/Prescriber.h"
#include "core/OpenRecord.h"
#include "model/TextForms.h"
#include "platform/Ini.h"
#include "platform/Prompts.h"

namespace calendar {

void fillSheet(CalendarSheet& sheet, const PregnancySnapshot& p)
{
    sheet.patientCaption = p.TITRE;
    sheet.NOM = QStringLiteral("NOM : ") + p.Nom + QLatin1Char(' ') + p.Prenom;
    sheet.DDN = QStringLiteral("Date de naissance : ") + textforms::dateText(p.dt_DDN) + QStringLiteral(" (")
              + p.Age.trimmed() + QLatin1Char(')');
    sheet.lb_DDR = textforms::dateText(p.dt_DDR);
    sheet.DDG = sheetDate(p.DT_DDG);

    const GestationalDates dates = CalculeDates(p.DT_DDG);
    sheet.terme = sheetDate(dates.terme);
    sheet.dpa = sheetDate(dates.dpa);
    sheet.consultations = dates.consultations;

    // The leave counts from the term date as the sheet shows it.
    const QDate term = textforms::parseDate(sheet.dpa).value_or(QDate());
    // For an invalid DDG, dpa is empty, so unless parseDate yields a date from it, term is an
    // invalid QDate.
    sheet.leaveTable = CalculeConges(term);
    sheet.leave = CalculeCongesPersos(term, p.Pare, p.NombreFoetus);
    sheet.conges_pre = sheetDate(sheet.leave.prenatal);
    sheet.conges_prepatho = sheetDate(sheet.leave.prenatalPatho);
    sheet.conges_post = sheetDate(sheet.leave.postnatal);
    sheet.conges_postpatho = sheetDate(sheet.leave.postnatalPatho);
    sheet.filled = true;
}

CalendarSheet runOpeningSequence(const OpenRecord& record)
{
    CalendarSheet sheet;
    sheet.prescriberName = storedOrAskedPrescriberLine(PrescriberLine::Name, record.doctorName());
    sheet.prescriberAddress = storedOrAskedPrescriberLine(PrescriberLine::Address, defaultPrescriberAddress());
    // The prescriber lines are settled before this check, so an unnamed record still gets them,
    // with filled left false and the placeholder texts in place.
    if (api_Profiles::stripNul(record.state().recordName).isEmpty()) {
        prompts::msgBox(QStringLiteral("Nom fichier patient vide"), QStringLiteral("Données Manquantes"),
                        prompts::Icon::Information);
        return sheet;
    }
    fillSheet(sheet, record.snapshot());
    return sheet;
}

} // namespace calendar
