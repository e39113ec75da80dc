/*
 * Names each section and key of the main window's values as shared constants, so a writer and a
 * reader that both use them cannot spell one differently; isUltrasoundMeasure groups the T21 keys
 * that come from the ultrasound.
 */
#pragma once
// Section and key names of the main window's values in a record file, shared by the writer and
// the reader so that both spell them the same way.
#include <QString>

namespace records::keys {

// Section names, in upper case as they are written to the file.
inline const QString IDENTITE = QStringLiteral("IDENTITE");
inline const QString T21 = QStringLiteral("T21");
inline const QString DOSSIER = QStringLiteral("DOSSIER");
inline const QString LABO = QStringLiteral("LABO");
inline const QString AFFICHAGE = QStringLiteral("AFFICHAGE");

// IDENTITE (and their older place in T21)
inline const QString TITRE = QStringLiteral("TITRE");
inline const QString NOM = QStringLiteral("NOM");
inline const QString PRENOM = QStringLiteral("PRENOM");
// Keys may hold blanks, accents and parentheses, so each constant keeps the exact text stored in
// the file.
inline const QString DateNaissance = QStringLiteral("Date de Naissance");
inline const QString RUE = QStringLiteral("RUE");
inline const QString VILLE = QStringLiteral("VILLE");

// T21
inline const QString DateModification = QStringLiteral("Date de Modification");
inline const QString AgeCalendaire = QStringLiteral("Age Calendaire");
inline const QString CODE = QStringLiteral("CODE");
// Same text as the DOSSIER section name, but this constant names a key, listed with the T21 keys;
// the two share only their spelling.
inline const QString RecordName = QStringLiteral("DOSSIER");
inline const QString DateReference = QStringLiteral("Date de Référence");
inline const QString DateDR = QStringLiteral("Date DR");
inline const QString CR = QStringLiteral("CR");
inline const QString DDG = QStringLiteral("DDG");
inline const QString DatePresumeeAccouchement = QStringLiteral("Date Présumée de l'Accouchement");
inline const QString DateTriploTest = QStringLiteral("Date du TriploTest");
inline const QString LongueurCC = QStringLiteral("Longueur Crânio-Caudale (mm)");
inline const QString NuqueMediane = QStringLiteral("Nuque Médiane pour cette LCC (mm)");
inline const QString NuqueMesuree = QStringLiteral("Nuque Mesurée (mm)");
inline const QString MultipleMediane = QStringLiteral("Multiple de la Médiane");
inline const QString RapportVraisemblance = QStringLiteral("Rapport de Vraisemblance");
inline const QString RisqueNuque = QStringLiteral("Conversion en Risque relatif lié a la Nuque");
inline const QString MarqueursNonFaits = QStringLiteral("Marqueurs Non Faits");
inline const QString SeroTest = QStringLiteral("SéroTest");
inline const QString RisqueCombine = QStringLiteral("Conversion en Risque relatif Combiné après sérotest");
inline const QString AFP = QStringLiteral("AFP");
inline const QString HCG = QStringLiteral("HCG");
inline const QString UE3 = QStringLiteral("UE3");

// The ultrasound's measures and what is computed from them.
inline bool isUltrasoundMeasure(const QString& section, const QString& key)
{
    // Only keys of the T21 section count, so the same key name under another section is not a
    // measure; each of the six keys is compared in full.
    return section == T21
        && (key == LongueurCC || key == NuqueMediane || key == NuqueMesuree || key == MultipleMediane
            || key == RapportVraisemblance || key == RisqueNuque);
}

// DOSSIER
inline const QString GESTE = QStringLiteral("GESTE");
inline const QString PARE = QStringLiteral("PARE");
inline const QString NOMBRE = QStringLiteral("NOMBRE");
inline const QString ATCD_T21 = QStringLiteral("ATCD_T21");

// AFFICHAGE
inline const QString SERO = QStringLiteral("SERO");
inline const QString MARQUEURS = QStringLiteral("MARQUEURS");

} // namespace records::keys
