#pragma once
// Slider moves as the user makes them.
#include <QAbstractSlider>

namespace testsupport {

// Moves a slider as a drag does: the slider's action (a move of the user's), then its value,
// even when it already stood there.
inline void dragSlider(QAbstractSlider* slider, int value)
{
    slider->setSliderPosition(value);
    slider->triggerAction(QAbstractSlider::SliderMove);
}

} // namespace testsupport
