#pragma once
// A ring drawn around a control while it has the keyboard focus, for controls whose style
// draws no focus of their own (the scroll bars used as sliders). The control itself is left
// as it is: same size, same drawing, same keys.
class QWidget;

namespace focusring {

void install(QWidget* control);

} // namespace focusring
