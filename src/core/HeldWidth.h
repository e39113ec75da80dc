#pragma once
// Labels whose text changes keep the width of their longest text, so that nothing beside them
// moves while another control is used. The width follows the label's font: when the window
// draws its content smaller, the label narrows with it.
#include <QStringList>

class QLabel;

namespace heldwidth {

// Fixes `label`'s width to its longest text of `longestTexts` in its font, now and whenever
// the font changes.
void hold(QLabel* label, const QStringList& longestTexts);

} // namespace heldwidth
