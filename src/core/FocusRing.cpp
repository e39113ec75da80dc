/*
 * Draws a focus outline around a control using a separate widget in the control's parent. Ring
 * filters the control's events. On a focus, geometry, visibility or enabled change, it moves to 2
 * pixels outside the control, masks out its inside and raises itself above its siblings. It is
 * shown only while the control is visible and focused. Painting draws a highlight-coloured frame,
 * and mouse events pass through the ring.
 */
#include "core/FocusRing.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace focusring {

namespace {

constexpr int kWidth = 2;

// Drawn in the control's parent, around the control, above its neighbours; mouse events pass
// through it.
class Ring : public QWidget {
public:
    explicit Ring(QWidget* control)
        : QWidget(control->parentWidget())
        , m_control(control)
    {
        setObjectName(control->objectName() + QStringLiteral("_focus"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
        // The ring is owned by the parent, not the control; it only filters the control's events.
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_control) {
            switch (event->type()) {
            case QEvent::FocusIn:
            case QEvent::FocusOut:
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::EnabledChange:
                follow();
                break;
            default:
                break;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QPen pen(palette().color(QPalette::Highlight), kWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        // The pen is centred on the path, so the rectangle is inset by half the width to keep the
        // whole line inside the widget.
        p.drawRect(QRectF(rect()).adjusted(kWidth / 2.0, kWidth / 2.0, -kWidth / 2.0, -kWidth / 2.0));
    }

private:
    void follow()
    {
        // If the control has been deleted, the QPointer is null and the ring hides.
        const bool shown = m_control && m_control->isVisible() && m_control->hasFocus();
        if (shown) {
            // Both geometries are in the parent's coordinates; the ring is the control's rectangle
            // grown by kWidth on each side.
            setGeometry(m_control->geometry().adjusted(-kWidth, -kWidth, kWidth, kWidth));
            // The ring shows its inside: the control stays visible through it.
            setMask(QRegion(rect()).subtracted(QRegion(rect().adjusted(kWidth, kWidth, -kWidth, -kWidth))));
            raise();
        }
        setVisible(shown);
    }

    QPointer<QWidget> m_control;
};

} // namespace

void install(QWidget* control)
{
    // A control without a parent has nowhere for the ring to live.
    if (control && control->parentWidget())
        new Ring(control);
}

} // namespace focusring
