#pragma once
// The rows of the console's three grids: a name, then its value.
#include "core/PregnancySnapshot.h"
#include "core/ProgramState.h"

#include <QList>
#include <QPair>
#include <QString>

namespace tools {

using GridRows = QList<QPair<QString, QString>>;

GridRows pathRows(const ProgramState& state);                                   // Remplir_CHEMINS
GridRows patientRows(const ProgramState& state, const PregnancySnapshot& record); // Remplir_PATIENT
GridRows prescriptionRows(const ProgramState& state);                           // Remplir_ORDO

} // namespace tools
