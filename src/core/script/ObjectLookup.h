#pragma once
// Finds a window, control, menu command or toolbar button by the name scripts use:
// "Form1", "sb_LCC", "atcd_T21(0)", "mnuNEW", "Toolbar1/Nouveau", "StatusBar1/MSG".
#include <QString>

class QObject;

namespace scripting {

// The object, searched in every top-level window (visible windows first); nullptr when none.
QObject* findObject(const QString& name);

} // namespace scripting
