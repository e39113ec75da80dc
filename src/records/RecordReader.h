#pragma once
// Reading the main window's values back from a record file, with every default and fallback
// of the load. The file is only read, never written, whatever it holds.
//
// A value whose stored text its field cannot take (a date that is not a date, a number that
// is not a number) gives the field the value a missing key gives, never what the record
// before left there; it is listed in `errors` and `unreadable` (the open record keeps the
// stored text), and `lastError` describes the last one for the "CHARGER VALEURS" box. A member
// left empty (nullopt) leaves its field as it is: a date whose default is no usable date.
//
// Order in which the window applies the values (each setting runs the field's change rules):
//   1  dateReference            -> Dt_Date
//   2  dateDR                   -> dt_DDR
//   3  cyclesReguliers          -> chk_CR
//   4  ddg                      -> DT_DDG
//   5  datePresumeeAccouchement    (read only: Label_DPA follows the start of pregnancy)
//   6  recordName               -> record name (NUL text when missing: isNul())
//   7  titre, nom, prenom       -> TITRE, NOM, PRENOM
//   8  birthDate                -> dt_DDN
//   9  the birth-date rule (age, age risks)
//  10  rue, ville               -> RUE, VILLE (the town rule turns it to capitals; during a
//                                  load it must not write T21/VILLE into the file)
//  11  code                     -> Code
//  12  recordName again         -> record name; caption of Frame1
//  13  identityFromName, when set -> NOM, PRENOM, Code
//  14  geste, pare, nombreFoetus -> GESTE, PARE, NombreFoetus
//  15  atcdT21                  -> "Oui" / "Non" option of atcd_T21
//  16  sero                     -> FrameSERO shown or hidden, mnuVIEWSERO checked, then
//                                  MontreSERO or CacheSERO
//  17  marqueurs                -> chk_MARQUEURS, then its click rule
//  19  marqueursNonFaits        -> chk_marqueurs_nonfaits
//  20  afp, hcg, ue3            -> alphaFP, betaHCG, Estriol
//  21  labo                     -> listLABOS
//  22  longueurCC               -> sb_LCC, bounded to the slider's range
//  23  nuqueTenths              -> sb_CN, bounded the same way; both present: the ultrasound
//                                  counts as entered
//  24  seroTest                 -> sb_MS, bounded; when within range also the tag of rr_AGE
//  18  dateTriploTest           -> DT_SERO, AFTER the sliders: the crown-rump length's change
//                                  rule resets the serum date, and the saved one must win
//  25  "SA" panel from the loaded DT_DDG
//  26  patient-folder step
//  27  lastError not empty -> information box "CHARGER VALEURS"
#include "records/RecordNaming.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace records {

// The window's values before the load that some defaults depend on. Dates left invalid
// stand for a field that shows nothing usable.
struct LoadContext {
    QDate today;           // invalid: clock_service::today()
    QDate measurementDate; // Dt_Date as shown before the load
    QDate lastPeriodDate;  // dt_DDR as shown before the load
    QDate birthDate;       // dt_DDN as shown before the load
};

struct LoadedRecord {
    bool fileFound = false; // false: every value is its default

    std::optional<QDate> dateReference;   // T21/Date de Référence, default today
    std::optional<QDate> dateDR;          // T21/Date DR, default Dt_Date as it stands after 1
    std::optional<bool> cyclesReguliers;  // T21/CR, default "1"
    std::optional<QDate> ddg;             // T21/DDG, default dt_DDR (after 2) + 14 days
    QString datePresumeeAccouchement;     // T21/Date Présumée..., default today's date text
    QString recordName;                   // T21/DOSSIER, NUL text when missing or empty
    QString titre, nom, prenom;           // IDENTITE, or T21 when IDENTITE gives empty
    std::optional<QDate> birthDate;       // IDENTITE, or T21 when the picker would show today
    QString rue, ville;                   // IDENTITE, or T21 when IDENTITE gives empty
    QString code;                         // T21/CODE
    std::optional<NameIdentity> identityFromName; // set when nom is empty and recordName is not the fields' own
    QString geste, pare, nombreFoetus;    // DOSSIER/GESTE, PARE, NOMBRE, default "1"
    std::optional<bool> atcdT21;          // DOSSIER/ATCD_T21, default false
    std::optional<bool> sero;             // AFFICHAGE/SERO, default false
    std::optional<bool> marqueurs;        // AFFICHAGE/MARQUEURS, default "0"
    std::optional<QDate> dateTriploTest;  // T21/Date du TriploTest, default today
    std::optional<bool> marqueursNonFaits; // T21/Marqueurs Non Faits, default "0"
    // T21/AFP, HCG, UE3, default "1"; a stored text the marker fields' mask "9.99" would change
    // (more than one digit before the decimal point, more than two after) is left out.
    std::optional<QString> afp, hcg, ue3;
    QString labo;                         // LABO/NOM
    // Each nullopt when missing or blank: not entered.
    std::optional<int> longueurCC;        // whole millimetres (not yet bounded)
    std::optional<int> nuqueTenths;       // Nuque Mesurée x 10 rounded ("2,3" -> 23)
    std::optional<int> seroTest;          // SéroTest whole number (not bounded)

    QStringList errors; // every failure, in reading order
    QString lastError;  // the last of them; empty when none
    // The section and key of each failure: their stored texts are written back as they are
    // until the user changes the field.
    QList<QPair<QString, QString>> unreadable;
};

LoadedRecord readRecord(const QString& path, const LoadContext& before = {});
// The same from a record's bytes held in memory (empty: no file).
LoadedRecord readRecord(const QByteArray& bytes, const LoadContext& before = {});

// True when a marker field (mask "9.99": one digit, the decimal point, two digits) shows the
// text with its value unchanged: empty, or at most one digit before a decimal point or comma
// and at most two after it.
bool fitsMarkerMask(const QString& text);

} // namespace records
