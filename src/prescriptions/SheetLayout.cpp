#include "prescriptions/SheetLayout.h"

#include <QFontMetrics>
#include <QMouseEvent>

namespace prescriptions {

int px(const QWidget* w, int twips)
{
    return qRound(twips * w->logicalDpiX() / 1440.0);
}

void place(QWidget* w, int left, int top, int width, int height)
{
    const QWidget* ref = w->parentWidget() ? w->parentWidget() : w;
    w->setGeometry(px(ref, left), px(ref, top), px(ref, width), px(ref, height));
}

QFont styled(QFont f, qreal points, bool bold)
{
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void setBoxed(QLabel* label, bool boxed)
{
    label->setFrameShape(boxed ? QFrame::Box : QFrame::NoFrame);
}

void setReversed(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, Qt::white);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void fitToWidth(QLabel* label)
{
    QFont f = label->font();
    const int room = label->contentsRect().width() - 2 * label->margin();
    while (f.pointSizeF() > 6 && QFontMetrics(f).horizontalAdvance(label->text()) > room)
        f.setPointSizeF(f.pointSizeF() - 0.5);
    label->setFont(f);
}

void makeWhite(QWidget* page)
{
    page->setAutoFillBackground(true);
    QPalette white = page->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    page->setPalette(white);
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
