#pragma once
// The program's entry: command line, services, main window and event loop.

class QCoreApplication;

namespace velmarine {

int run(int argc, char** argv);

// French locale by default and Qt's French translations (dialogs, context menus); false when
// the translations are not installed.
bool installFrenchTranslations(QCoreApplication& app);

} // namespace velmarine
