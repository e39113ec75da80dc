#pragma once
// The question asked when a command needs a record name that the record does not have yet.
#include <QString>

namespace records {

// "NOM DE DOSSIER REQUIS": the typed name, or an empty text when the user gave none.
QString askRecordName(const QString& proposed);

} // namespace records
