/*
 * Draws or removes the frames that printing hides, and makes labels that pass every mouse event to
 * QLabel first and signal only left-button clicks.
 */
#include "prescriptions/SheetLayout.h"

#include <QMouseEvent>

namespace prescriptions {

void setBoxed(QLabel* label, bool boxed)
{
    label->setFrameShape(boxed ? QFrame::Box : QFrame::NoFrame);
}

void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLabel::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

} // namespace prescriptions
