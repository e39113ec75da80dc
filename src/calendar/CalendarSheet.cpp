#include "calendar/CalendarSheet.h"

#include "core/OpenRecord.h"
#include "core/TextForms.h"
#include "platform/Ini.h"
#include "platform/Prompts.h"
#include "platform/Settings.h"

namespace calendar {

namespace {

// The stored value, or the user's answer (stored even when empty) when there is none.
QString prescriberLine(const QString& key, const QString& prompt, const QString& title, const QString& proposed)
{
    const QString stored = api_Profiles::stripNul(ApiRegKey::read(key));
    if (!stored.isEmpty())
        return stored;
    const QString answer = prompts::inputBox(prompt, title, proposed);
    ApiRegKey::write(key, answer);
    return answer;
}

} // namespace

QString defaultPrescriberAddress()
{
    return QStringLiteral("Paris");
}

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
    sheet.leaveTable = CalculeConges(term);
    sheet.leave = CalculeCongesPersos(term, p.Geste, p.NombreFoetus);
    sheet.conges_pre = sheetDate(sheet.leave.prenatal);
    sheet.conges_prepatho = sheetDate(sheet.leave.prenatalPatho);
    sheet.conges_post = sheetDate(sheet.leave.postnatal);
    sheet.conges_postpatho = sheetDate(sheet.leave.postnatalPatho);
    sheet.filled = true;
}

CalendarSheet runOpeningSequence(const OpenRecord& record)
{
    CalendarSheet sheet;
    sheet.prescriberName = prescriberLine(QStringLiteral("MEDECIN_NOM"), QStringLiteral("Entrez le Nom du médecin prescripteur"),
                                          QStringLiteral("SAISIE DU NOM DU MEDECIN"), record.doctorName());
    sheet.prescriberAddress = prescriberLine(QStringLiteral("MEDECIN_ADR"), QStringLiteral("Entrez l'adresse du médecin prescripteur"),
                                             QStringLiteral("SAISIE DE L'ADRESSE DU MEDECIN"), defaultPrescriberAddress());
    if (api_Profiles::stripNul(record.state().recordName).isEmpty()) {
        prompts::msgBox(QStringLiteral("Nom fichier patient vide"), QStringLiteral("Données Manquantes"),
                        prompts::Icon::Information);
        return sheet;
    }
    fillSheet(sheet, record.snapshot());
    return sheet;
}

} // namespace calendar
