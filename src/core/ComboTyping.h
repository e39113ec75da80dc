#pragma once
// Editable drop-down lists that leave the keyboard to their text: while the list is open, typed
// keys go to the field and the list only highlights the first entry that begins with the text;
// Enter keeps the typed text. An entry is taken only when it is chosen: clicked, or reached
// with the arrows and then Enter. No inline completion replaces what is typed.
class QComboBox;

namespace combotyping {

void install(QComboBox* combo);

} // namespace combotyping
