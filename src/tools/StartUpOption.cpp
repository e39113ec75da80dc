/*
 * Keeps the ask-at-start-up flag under the StartUp_MODE setting, reading a missing or unparsable
 * value as true.
 */
#include "tools/StartUpOption.h"

#include "model/TextForms.h"
#include "platform/Settings.h"

namespace tools {

namespace {
const QString kKey = QStringLiteral("StartUp_MODE");
}

bool readAskAtStartUp()
{
    return textforms::parseFlag(ApiRegKey::read(kKey), true);
}

bool writeAskAtStartUp(bool ask)
{
    return ApiRegKey::write(kKey, textforms::flagText(ask));
}

} // namespace tools
