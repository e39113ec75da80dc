/*
 * Loads the "mail" module through modules::loadAs, typed as MailModule, passing back its error.
 */
#include "followup/MailModule.h"

#include "platform/Modules.h"

namespace followup {

MailModule* mailModule(QString* error)
{
    return modules::loadAs<MailModule>(QStringLiteral("mail"), error);
}

} // namespace followup
