#pragma once
// Exclusive options (radio buttons sharing a parent or a button group) are one Tab stop per
// group, as in every desktop toolkit: Tab enters the group at its ticked option (the first
// option while none is ticked), the arrow keys move inside it. Space on an unticked option
// reached by Tab can then never change an answer by accident.
class QWidget;

namespace optiongroups {

// Every group of options under `root` (the window included). Groups already set up are left
// as they are, so it may run again when a window is shown.
void install(QWidget* root);

// `install` for every window of the program when it is first shown.
void installForEveryWindow();

} // namespace optiongroups
