#pragma once
// Text printed on a terminal: what comes from outside (file names, a record, an RTF document)
// can hold escape sequences that steer the terminal or reorder what is shown.
#include <QString>

namespace terminaltext {

// Control characters other than tab and line feed (C0, DEL, C1: ESC, CSI, OSC...) and the
// bidirectional overrides and isolates become "?".
QString safe(const QString& text);

} // namespace terminaltext
