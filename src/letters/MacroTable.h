#pragma once
// The values of a letter's macros for one patient, in the order a fill replaces them, and the
// date families counted from the start of pregnancy.
#include "calendar/MaternityLeave.h"
#include "core/PregnancySnapshot.h"
#include "dossier/DossierSections.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace letters {

struct Macro {
    QString name;  // "<NOM>"
    QString value; // plain text, escaped when it is put into RTF source
    bool operator==(const Macro&) const = default;
};

// Everything the macros are made of, gathered from the open record, the settings, the
// application INI file and the record file's sections.
struct LetterSources {
    PregnancySnapshot patient;
    QString statusSA;              // status panel "SA"
    QString doctor;                // settings MEDECIN_NOM
    QString place;                 // settings MEDECIN_ADR
    QString tel, fax, mel;         // CABINET/TEL, FAX, MEL of the application INI file
    dossier::DossierValues dossier;
    calendar::LeaveDates leave;
    QDateTime now;
};

// The macro table, in the order of replacement. "<PARE>" gives the parity; "<ETHNIE>" has no
// value (no field holds the origin) and stays in the letter.
QList<Macro> macroTable(const LetterSources& sources);

// "<10SA>" to "<42SA>", then for n = 1 to 9 "<nMOIS>", "<FIN_nMOIS>", "<MI_nMOIS>", from the
// start of pregnancy, as dd/mm/yyyy. Empty when the start of pregnancy is not a date.
QList<Macro> dateFamilies(const QDate& ddg);

// "05 mars 2026"
QString letterDate(const QDate& d);

} // namespace letters
