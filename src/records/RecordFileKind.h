#pragma once
// Whether a file is a record file at all, before anything is loaded from it or reported on it.
#include <QString>

namespace records {

// A record file has a [T21] section (every layout has one), or an [IDENTITE] section without
// the [FICHIER] section of a patient folder's _INDEX.INI. Section names are matched without
// regard to case, as the INI reader does. A missing, unreadable, empty or binary file is not a
// record file.
bool isRecordFile(const QString& path);

// "Ce fichier n'est pas une fiche T21 :" and the path, for the window's and the batch's refusal.
QString notARecordText(const QString& path);

} // namespace records
