#include "platform/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace windowplacement {

QPoint centred(const QSize& size, const QRect& over, const QRect& available)
{
    QPoint topLeft = over.center() - QPoint(size.width() / 2, size.height() / 2);
    if (available.isValid()) {
        topLeft.setX(qBound(available.left(), topLeft.x(), qMax(available.left(), available.right() + 1 - size.width())));
        topLeft.setY(qBound(available.top(), topLeft.y(), qMax(available.top(), available.bottom() + 1 - size.height())));
    }
    return topLeft;
}

void centreOn(QWidget* window, QWidget* owner)
{
    if (!window)
        return;
    const bool hasOwner = owner && owner->isVisible();
    QScreen* screen = hasOwner ? owner->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    window->adjustSize();
    const QRect over = hasOwner ? owner->window()->frameGeometry() : available;
    window->move(centred(window->size(), over, available));
}

void atTopOfScreen(QWidget* window, QWidget* owner)
{
    const QScreen* screen = owner ? owner->screen() : window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    window->move(area.left() + qMax(0, (area.width() - window->width()) / 2), area.top());
}

} // namespace windowplacement
