/*
 * Builds the name and value rows shown in the options console's three read-only grids. The values
 * come from the program state and, for the patient grid, from the open record's snapshot. Each
 * function returns a new list in a fixed order, and the console writes row r of the list to row r
 * of its grid, so changing the order here changes the on-screen order.
 */
#include "tools/ConsoleGrids.h"

#include "model/TextForms.h"
#include "platform/Ini.h"
#include "platform/Paths.h"

namespace tools {

GridRows pathRows(const ProgramState& state)
{
    return {
        {QStringLiteral("DOSSIER_TRAVAIL"), state.workFolder},
        {QStringLiteral("DOS_DATA"), state.dataFolder},
        {QStringLiteral("DOS_CONF"), state.configFolder},
        {QStringLiteral("DOS_APPS"), state.appsFolder},
        {QStringLiteral("DOS_MODELES"), state.templatesFolder},
        {QStringLiteral("INIFILE"), state.appIniFile},
    };
}

// Mixes the record's own fields with paths from the program state. The birth date is formatted by
// textforms::dateText, and the record name passes through api_Profiles::stripNul before display.
GridRows patientRows(const ProgramState& state, const PregnancySnapshot& record)
{
    return {
        {QStringLiteral("NOM"), record.Nom},
        {QStringLiteral("PRENOM"), record.Prenom},
        {QStringLiteral("DDN"), textforms::dateText(record.dt_DDN)},
        {QStringLiteral("NOM_FICHIER_PATIENT"), api_Profiles::stripNul(state.recordName)},
        {QStringLiteral("CODE"), record.Code},
        {QStringLiteral("T21_FILE"), state.recordPath},
        {QStringLiteral("NOM_DOSSIER_PATIENT"), state.patientFolderName},
        {QStringLiteral("CHEMIN_DOSSIER_PATIENT"), state.patientFolder},
    };
}

GridRows prescriptionRows(const ProgramState& state)
{
    // Returns a single row whose value is the prescription header file's path, joined onto the
    // configuration folder.
    return {{QStringLiteral("ENTETES.INI"), paths::join(state.configFolder, QStringLiteral("ENTETE.INI"))}};
}

} // namespace tools
