#include "core/WindowFit.h"

#include "platform/WindowPlacement.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace windowfit {

QRect fitted(const QRect& current, const QSize& wanted, const QMargins& decoration, const QRect& available,
             int scrollBar)
{
    const QSize room(available.width() - decoration.left() - decoration.right(),
                     available.height() - decoration.top() - decoration.bottom());
    QSize size = wanted;
    if (size.height() > room.height())
        size.rwidth() += scrollBar;
    size = size.boundedTo(room);
    QPoint topLeft = current.topLeft();
    const int minX = available.left() + decoration.left();
    const int minY = available.top() + decoration.top();
    const int maxX = available.right() + 1 - decoration.right() - size.width();
    const int maxY = available.bottom() + 1 - decoration.bottom() - size.height();
    topLeft.setX(qBound(minX, topLeft.x(), qMax(minX, maxX)));
    topLeft.setY(qBound(minY, topLeft.y(), qMax(minY, maxY)));
    return QRect(topLeft, size);
}

QMargins decorationOf(QWidget* window)
{
    if (window->isVisible()) {
        const QRect frame = window->frameGeometry();
        const QRect client = window->geometry();
        return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                        frame.bottom() - client.bottom());
    }
    // The platform window knows the frame the window system gives it, once there is one.
    if (window->isWindow())
        window->winId();
    const QMargins known = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    if (!known.isNull() || window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return known;
    // Not shown yet and not told: the frame the window manager gives the program's other
    // windows (its borders too, which a window as wide as the screen must leave room for).
    return windowplacement::decoration(window);
}

QSize aroundCentral(QMainWindow* window)
{
    window->ensurePolished();
    if (QLayout* layout = window->layout())
        layout->activate();
    return window->size() - window->centralWidget()->size();
}

void fitOnScreen(QWidget* window, const QSize& wanted, const QWidget* owner, Placement where)
{
    // A hidden owner (the main window while a sheet is open) still tells the screen.
    const QWidget* over = owner && owner->isVisible() ? owner->window() : nullptr;
    const QScreen* screen = owner ? owner->window()->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen) {
        window->resize(wanted);
        return;
    }
    const QRect available = screen->availableGeometry();
    const QMargins decoration = decorationOf(window);
    const QSize room(available.width() - decoration.left() - decoration.right(),
                     available.height() - decoration.top() - decoration.bottom());
    // A cut height brings a vertical scroll bar, which takes width, and the other way round.
    QSize size = wanted;
    const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
    if (size.height() > room.height())
        size.rwidth() += bar;
    if (size.width() > room.width())
        size.rheight() += bar;
    window->resize(size.boundedTo(room).boundedTo(window->maximumSize()));
    const QSize frame = window->size().grownBy(decoration);
    QPoint topLeft;
    if (where == Placement::TopOfScreen)
        topLeft = QPoint(available.left() + qMax(0, (available.width() - frame.width()) / 2), available.top());
    else
        topLeft = windowplacement::centred(frame, over ? over->frameGeometry() : available, available);
    window->move(topLeft);
}

void refitOnScreen(QWidget* window, const QSize& wanted)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window->resize(wanted);
        return;
    }
    const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
    window->setGeometry(fitted(window->geometry(), wanted.boundedTo(window->maximumSize()), decorationOf(window),
                               screen->availableGeometry(), bar));
}

QSize settledSizeHint(QWidget* content)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return content->sizeHint().expandedTo(content->minimumSizeHint());
}

QScrollArea* scrolling(QWidget* content, bool resizable)
{
    auto* area = new QScrollArea;
    area->setObjectName(content->objectName() + QStringLiteral("_scroll"));
    area->setFrameShape(QFrame::NoFrame);
    // The fields inside take the focus, as without the scroll area.
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(resizable);
    area->setWidget(content);
    return area;
}

int fittingScale(const QSize& room, const std::function<QSize(int percent)>& sizeAt, int floor, int step)
{
    const int lowest = qBound(1, floor, 100);
    const int stride = qMax(1, step);
    const auto fits = [&](int percent) {
        const QSize size = sizeAt(percent);
        return size.width() <= room.width() && size.height() <= room.height();
    };
    if (fits(100))
        return 100;
    // Each try redraws the whole content at a scale: the steps between 100 and the floor are
    // searched by halves (the size grows with the scale), a handful of tries instead of one per
    // step.
    int fitting = (100 - lowest + stride - 1) / stride; // fewest steps known to fit (the floor: taken anyway)
    int tooLarge = 0;                                 // steps known not to fit (100 %)
    while (fitting - tooLarge > 1) {
        const int middle = (tooLarge + fitting) / 2;
        if (fits(100 - middle * stride))
            fitting = middle;
        else
            tooLarge = middle;
    }
    return qMax(lowest, 100 - fitting * stride);
}

namespace {

const char* const kNormalPointSize = "velmarineNormalPointSize";

// The widget's own font at `percent`: the root's font, and any font size set on a child.
void scaleOwnFont(QWidget* w, bool root, int percent)
{
    const bool ownSize = w->testAttribute(Qt::WA_SetFont) && (w->font().resolveMask() & QFont::SizeResolved);
    QVariant normal = w->property(kNormalPointSize);
    if (!normal.isValid()) {
        if (!root && !ownSize)
            return; // follows its parent
        if (w->font().pointSizeF() <= 0)
            return; // sized in pixels: left as it is
        normal = w->font().pointSizeF();
        w->setProperty(kNormalPointSize, normal);
    }
    QFont f = w->font();
    f.setPointSizeF(normal.toDouble() * percent / 100.0);
    if (f != w->font())
        w->setFont(f);
}

const char* const kNormalSpacing = "velmarineNormalSpacing";

int scaled(int normal, int percent)
{
    return normal <= 0 ? normal : qMax(1, (normal * percent + 50) / 100);
}

// A layout's spacing and margins at `percent` of those the style gives at the normal size.
void scaleLayout(QLayout* layout, int percent)
{
    QVariant normal = layout->property(kNormalSpacing);
    auto* grid = qobject_cast<QGridLayout*>(layout);
    if (!normal.isValid()) {
        const QMargins m = layout->contentsMargins();
        const int h = grid ? grid->horizontalSpacing() : layout->spacing();
        const int v = grid ? grid->verticalSpacing() : layout->spacing();
        normal = QList<QVariant>{m.left(), m.top(), m.right(), m.bottom(), h, v};
        layout->setProperty(kNormalSpacing, normal);
    }
    const QList<QVariant> n = normal.toList();
    layout->setContentsMargins(scaled(n.at(0).toInt(), percent), scaled(n.at(1).toInt(), percent),
                               scaled(n.at(2).toInt(), percent), scaled(n.at(3).toInt(), percent));
    if (grid) {
        grid->setHorizontalSpacing(scaled(n.at(4).toInt(), percent));
        grid->setVerticalSpacing(scaled(n.at(5).toInt(), percent));
    } else {
        layout->setSpacing(scaled(n.at(4).toInt(), percent));
    }
}

} // namespace

void scaleFonts(QWidget* root, int percent)
{
    if (!root)
        return;
    scaleOwnFont(root, true, percent);
    for (QWidget* child : root->findChildren<QWidget*>())
        scaleOwnFont(child, false, percent);
    for (QLayout* layout : root->findChildren<QLayout*>())
        scaleLayout(layout, percent);
}

FrameWatch::FrameWatch(QWidget* owner, const QList<QWidget*>& frames, std::function<void()> fit)
    : QObject(owner)
    , m_fit(std::move(fit))
{
    for (QWidget* f : frames)
        if (f)
            f->installEventFilter(this);
}

void FrameWatch::fitDone()
{
    m_pending = false;
}

bool FrameWatch::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) && !m_pending) {
        m_pending = true;
        // After the layouts have taken the change in.
        QTimer::singleShot(0, this, [this] {
            if (!m_pending)
                return; // the owner fitted the window meanwhile
            m_pending = false;
            m_fit();
        });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace windowfit
