#pragma once
// Names built from the patient's identity: the code, the record name, the record file's path,
// the patient folder's name, and the identity read back from a record name.
//
// These names become file and folder names, and the record name is also a section of
// historique.ini and a key of statistiques.ini. So that no name built from typed or stored text
// leads outside the work folder or the data folder, or changes the structure of an INI file:
// "/", "\" and "=" become "-", "[" becomes "(", "]" becomes ")", a ";" before any other
// character but blanks becomes "-", and a control character (a line break, a tab, an escape)
// becomes a blank. A name that is empty, "." or ".." once trimmed is refused (an empty result).
#include <QDate>
#include <QString>

namespace records {

// Year of the measurement date, a blank, GESTE, "G", PARE, "P " (trailing blank kept):
// "2009 1G1P ".
QString recordCode(const QDate& measurementDate, const QString& geste, const QString& pare);

// The name usable as one file or folder name and as an INI section or key: cut at its first NUL
// character, the characters above replaced; empty when the name trimmed is empty, "." or "..".
// Blanks are kept.
QString safeName(const QString& name);

// NOM PRENOM code, blanks around removed: "DUPONT MARIE 2009 1G1P". Empty when refused.
QString recordName(const QString& nom, const QString& prenom, const QString& code);

// Work folder + "/" + record name + ".T21"; the name goes through safeName first. An existing
// file whose name differs only by case (".t21") is the same record and its path is returned.
// Empty when the name is refused.
QString recordPath(const QString& workFolder, const QString& recordName);

// NOM PRENOM dd-mm-yyyy (the birth date's "/" become "-"): "DUPONT MARIE 12-03-1980".
// Empty when refused.
QString patientFolderName(const QString& nom, const QString& prenom, const QDate& birthDate);

// Identity held in a record name "NOM PRENOM code".
struct NameIdentity {
    QString nom;    // text before the first blank (the whole name when it has none)
    QString prenom; // between the first and second blank (all after the first when no second)
    QString code;   // text after the second blank (empty when there is none)
    bool operator==(const NameIdentity&) const = default;
};
NameIdentity identityFromRecordName(const QString& recordName);

} // namespace records
