#include "platform/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QPointer>
#include <QTimer>
#include <QScreen>
#include <QWidget>

namespace windowplacement {

namespace {

bool framed(const QWidget* w)
{
    const Qt::WindowType type = w->windowType();
    return !(w->windowFlags() & Qt::FramelessWindowHint) && type != Qt::Popup && type != Qt::ToolTip
        && type != Qt::SplashScreen && type != Qt::Desktop;
}

// The last frame a window manager drew around one of the program's windows with a title bar:
// the estimate for a window about to be shown once the others have gone (the main window is
// hidden while a sheet opens).
QMargins& lastDecoration()
{
    static QMargins last;
    return last;
}

// The frame the window manager drew around a shown window; none while it has not framed it.
QMargins knownDecoration(const QWidget* w)
{
    if (!w->isVisible())
        return {};
    const QRect outer = w->frameGeometry();
    const QRect inner = w->geometry();
    const QMargins margins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                           outer.bottom() - inner.bottom());
    if (margins.top() > 0 && w->windowType() != Qt::Tool)
        lastDecoration() = margins;
    return margins;
}

const char* const kPlacementPending = "velmarinePlacementPending";

// Checks a window shown anew once its frame is known: the first move or resize that brings
// the window manager's frame, or the show itself where the frame is known at once.
class ScreenWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        const QEvent::Type type = event->type();
        if (type == QEvent::Show && w->isWindow() && framed(w))
            w->setProperty(kPlacementPending, true);
        // A window placed where the window manager wanted it may get no move once framed: its
        // activation comes after the frame.
        if ((type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowActivate)
            && w->property(kPlacementPending).toBool() && !knownDecoration(w).isNull()) {
            w->setProperty(kPlacementPending, false);
            QTimer::singleShot(0, w, [w] { keepInside(w, availableArea(w)); });
        }
        return false;
    }
};

} // namespace

void keepWindowsOnScreen()
{
    static QPointer<ScreenWatch> watch;
    if (!watch && qApp) {
        watch = new ScreenWatch(qApp);
        qApp->installEventFilter(watch);
    }
}

QFont titleFont()
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return font;
}

QPoint centred(const QSize& size, const QRect& over, const QRect& available)
{
    QPoint topLeft = over.center() - QPoint(size.width() / 2, size.height() / 2);
    if (available.isValid()) {
        topLeft.setX(qBound(available.left(), topLeft.x(), qMax(available.left(), available.right() + 1 - size.width())));
        topLeft.setY(qBound(available.top(), topLeft.y(), qMax(available.top(), available.bottom() + 1 - size.height())));
    }
    return topLeft;
}

QRect movedInside(QRect rect, const QRect& area)
{
    rect.moveLeft(qMax(area.left(), qMin(rect.left(), area.right() + 1 - rect.width())));
    rect.moveTop(qMax(area.top(), qMin(rect.top(), area.bottom() + 1 - rect.height())));
    return rect;
}

QMargins decoration(const QWidget* window)
{
    if (!window || !framed(window))
        return {};
    if (const QMargins own = knownDecoration(window); !own.isNull())
        return own;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == window || !framed(other) || other->windowType() == Qt::Tool)
            continue;
        if (const QMargins known = knownDecoration(other); known.top() > 0)
            return known;
    }
    if (!lastDecoration().isNull())
        return lastDecoration();
    // Not framed yet, and no other window to go by: a title bar a little taller than its text.
    const int title = QFontMetrics(titleFont()).height() + 12;
    return QMargins(2, title, 2, 2);
}

QRect availableArea(const QWidget* window, const QWidget* owner)
{
    const QScreen* screen = owner && owner->isVisible() ? owner->screen() : window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

namespace {

// Puts the frame's top-left corner at `frameTopLeft`. A window not yet on the screen is placed
// by its frame (the window manager puts the frame's corner there); a shown one by its client
// area, from the frame it has or is estimated to have.
void moveFrame(QWidget* window, const QPoint& frameTopLeft)
{
    if (window->testAttribute(Qt::WA_WState_Created) && window->isVisible()) {
        const QMargins deco = decoration(window);
        const QPoint client = frameTopLeft + QPoint(deco.left(), deco.top());
        window->move(client - (window->geometry().topLeft() - window->pos()));
    } else {
        window->move(frameTopLeft);
    }
}

} // namespace

void centreOn(QWidget* window, QWidget* owner)
{
    if (!window)
        return;
    const bool hasOwner = owner && owner->isVisible();
    const QRect available = availableArea(window, owner);
    if (!available.isValid())
        return;
    window->adjustSize();
    const QSize frameSize = window->size().grownBy(decoration(window));
    const QRect over = hasOwner ? owner->window()->frameGeometry() : available;
    moveFrame(window, centred(frameSize, over, available));
}

void setFrameGeometry(QWidget* window, QRect frame, const QRect& available)
{
    if (!window)
        return;
    if (available.isValid()) {
        frame.setSize(frame.size().boundedTo(available.size()));
        frame = movedInside(frame, available);
    }
    window->resize(frame.marginsRemoved(decoration(window)).size().expandedTo(window->minimumSize()));
    moveFrame(window, frame.topLeft());
}

bool keepInside(QWidget* window, const QRect& available)
{
    if (!window || !available.isValid() || !window->isVisible() || window->isMaximized() || window->isFullScreen())
        return false;
    const QRect frame = window->frameGeometry();
    if (available.contains(frame))
        return false;
    setFrameGeometry(window, frame, available);
    return true;
}

int titleBarWidth(const QString& title, const QFontMetrics& titleFont)
{
    // The icon at the left, three buttons at the right, and the margins between them: about
    // five squares of the title bar's height.
    const int square = titleFont.height() + 8;
    return titleFont.horizontalAdvance(title) + 5 * square;
}

TitleFit fitTitle(int current, int needed, int widest)
{
    if (needed <= current)
        return {current, false};
    if (needed <= widest)
        return {needed, false};
    return {current, true};
}

} // namespace windowplacement
