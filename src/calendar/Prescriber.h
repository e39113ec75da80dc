#pragma once
// The prescriber's name and address (settings MEDECIN_NOM and MEDECIN_ADR), shared by the
// sheets that print them: the stored line, or the line asked for and stored.
#include <QString>

namespace calendar {

enum class PrescriberLine { Name, Address };

// The stored line, empty when none is stored.
QString storedPrescriberLine(PrescriberLine line);
// Asks for the line ("Entrez le Nom du médecin prescripteur" / "Entrez l'adresse du médecin
// prescripteur") proposing `proposed`; the answer, even empty, is stored and returned.
QString askPrescriberLine(PrescriberLine line, const QString& proposed);
// The stored line, or the answer of askPrescriberLine when none is stored.
QString storedOrAskedPrescriberLine(PrescriberLine line, const QString& proposed);

// Proposed address of the prescriber when none is stored.
QString defaultPrescriberAddress();

} // namespace calendar
