#pragma once
// Calls back whenever the value of an input under a widget changes, however it changed: typed,
// pasted, picked with the mouse, set by another window or a script. Windows use it to put
// their fields into the open record; "modified" then follows the values, not the keys.
#include <functional>

class QWidget;

namespace inputwatch {

// Every line edit, text edit, drop-down list, check box, option, slider, spin box, date field
// and table under `root` (root included) at the time of the call.
void watchInputs(QWidget* root, const std::function<void()>& changed);

} // namespace inputwatch
