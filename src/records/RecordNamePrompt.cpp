/*
 * Asks for a missing record name in an input box, with the proposed name as its starting text.
 */
#include "records/RecordNamePrompt.h"

#include "platform/Prompts.h"

namespace records {

QString askRecordName(const QString& proposed)
{
    return prompts::inputBox(QStringLiteral("Vous devez donnner un NOM a cette patiente"),
                             QStringLiteral("NOM DE DOSSIER REQUIS"), proposed);
}

} // namespace records
