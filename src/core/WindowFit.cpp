#include "core/WindowFit.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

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

namespace {

class FrameWatcher : public QObject {
public:
    FrameWatcher(QWidget* owner, std::function<void()> fit)
        : QObject(owner)
        , m_fit(std::move(fit))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) && !m_pending) {
            m_pending = true;
            // After the layouts have taken the change in.
            QTimer::singleShot(0, this, [this] {
                m_pending = false;
                m_fit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_fit;
    bool m_pending = false;
};

} // namespace

void watchFrames(QWidget* owner, const QList<QWidget*>& frames, std::function<void()> fit)
{
    auto* watcher = new FrameWatcher(owner, std::move(fit));
    for (QWidget* f : frames)
        if (f)
            f->installEventFilter(watcher);
}

} // namespace windowfit
