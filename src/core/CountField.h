#pragma once
// An editable list holding a count: what is typed is taken when the field is left or Enter is
// pressed; a whole number within bounds is written plainly ("02" becomes "2"), anything else is
// refused with a message naming the field and the previous count comes back.
#include <QString>

class QComboBox;

namespace countfield {

void hold(QComboBox* combo, const QString& fieldName, int minimum, int maximum);

} // namespace countfield
