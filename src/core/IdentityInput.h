#pragma once
// Identity fields (names, first names, street, town) hold only what the record file's
// Windows-1252 text can store, so that the record name, the file name, the patient folder and
// the file's contents always say the same thing.
#include <QString>

class QComboBox;
class QLineEdit;

namespace identityinput {

// The text as Windows-1252 can store it: a letter the set lacks becomes its closest form in
// the set (its base letter after Unicode decomposition, or a small table: ı -> i, ł -> l,
// đ -> d, ħ -> h, ŋ -> n, ə -> e...); a character with no such form is dropped. Line breaks
// and tabs (a pasted spreadsheet cell) are dropped at both ends and become one blank inside.
QString storable(const QString& text);

// Applies storable() to every change of the field's text, typed, pasted or set, keeping the
// cursor where it was.
void install(QLineEdit* field);
// The same on an editable combo's text.
void install(QComboBox* combo);

} // namespace identityinput
