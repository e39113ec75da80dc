#pragma once
// The values the main window saves into a record file, as the texts that are written, and the
// writer that puts them into the file in their fixed order.
#include "platform/Ini.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace records {

// One member per key, in the order of writing. Text forms (model/TextForms.h): date =
// dateText, date-time = dateTimeText, single = singleText, double = doubleText, flag =
// flagText, check box = "0"/"1", whole number = decimal digits; "field" = the field's text as
// shown.
struct StoredRecord {
    // [IDENTITE]
    QString titre;         // TITRE: field (combo TITRE)
    QString nom;           // NOM: field, capitals
    QString prenom;        // PRENOM: field
    QString dateNaissance; // Date de Naissance: date (dt_DDN)
    QString rue;           // RUE: field
    QString ville;         // VILLE: field, capitals
    // [T21]
    QString dateModification; // Date de Modification: date-time; empty = clock_service::now()
    QString ageCalendaire;    // Age Calendaire: field (Age)
    QString code;             // CODE: field (Code)
    QString recordName;       // DOSSIER: the record name (a NUL text writes an empty value)
    QString dateReference;    // Date de Référence: date (Dt_Date)
    QString dateDR;           // Date DR: date (dt_DDR)
    QString cyclesReguliers;  // CR: check box (chk_CR)
    QString ddg;              // DDG: date (DT_DDG)
    QString datePresumeeAccouchement; // Date Présumée de l'Accouchement: field (Label_DPA)
    QString dateTriploTest;   // Date du TriploTest: date (DT_SERO)
    // [DOSSIER]
    QString geste;        // GESTE: field
    QString pare;         // PARE: field
    QString nombreFoetus; // NOMBRE: field (NombreFoetus)
    QString atcdT21;      // ATCD_T21: flag, "Oui" option of atcd_T21 selected
    // [LABO]
    QString labo; // NOM: field (listLABOS)
    // [T21] again
    QString longueurCC;           // Longueur Crânio-Caudale (mm): whole number (sb_LCC)
    QString nuqueMediane;         // Nuque Médiane pour cette LCC (mm): single
    QString nuqueMesuree;         // Nuque Mesurée (mm): single, millimetres
    QString multipleMediane;      // Multiple de la Médiane: double
    QString rapportVraisemblance; // Rapport de Vraisemblance: double
    QString risqueNuque;          // Conversion en Risque relatif lié a la Nuque: field (rr_CN)
    QString marqueursNonFaits;    // Marqueurs Non Faits: check box
    QString seroTest;             // SéroTest: field (rr_MS)
    QString risqueCombine;        // Conversion en Risque relatif Combiné après sérotest: field (rr_RI)
    QString afp;                  // AFP: field (alphaFP)
    QString hcg;                  // HCG: field (betaHCG)
    QString ue3;                  // UE3: field (Estriol)
    // [AFFICHAGE]
    QString sero;      // SERO: flag, FrameSERO shown
    QString marqueurs; // MARQUEURS: check box (chk_MARQUEURS)
};

// One written key: its section, its key and the member that holds its value.
struct StoredKey {
    const QString* section;
    const QString* key;
    QString StoredRecord::*member;
};
// Every key of a save, in writing order.
const std::vector<StoredKey>& storedKeys();

// Every key with its value, in writing order, as the open record keeps them: the street and
// the town also go to their older place in T21, which some readers still take.
QList<api_Profiles::IniValue> storedValues(const StoredRecord& record);

// Writes every key, in order, through the INI writer into the file at `path` (created when
// missing; keys and sections not written stay as they were). Stops at the first write that
// fails (a read-only or unwritable file) and returns false with `error` set.
bool writeRecord(const QString& path, const StoredRecord& record, QString* error = nullptr);

} // namespace records
