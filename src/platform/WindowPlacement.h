#pragma once
// Where a window opens: centred on its owner, or on the screen, always inside the screen's
// available area (not over the panels or the menu bar).
#include <QRect>

class QWidget;

namespace windowplacement {

// The top-left corner that centres a frame of `size` on `over`, moved inside `available`.
QPoint centred(const QSize& size, const QRect& over, const QRect& available);
// Centres `window` on `owner` (on its screen when `owner` is null or hidden).
void centreOn(QWidget* window, QWidget* owner);
// Puts `window` at the top of the screen of `owner` (of its own screen when `owner` is null),
// centred across it: a sheet one page high.
void atTopOfScreen(QWidget* window, QWidget* owner);

} // namespace windowplacement
