#include "core/TwipSheet.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QtMath>

namespace twips {

int px(const QWidget* w, int twips)
{
    return qRound(twips * w->logicalDpiX() / 1440.0);
}

void place(QWidget* w, int left, int top, int width, int height)
{
    const QWidget* ref = w->parentWidget() ? w->parentWidget() : w;
    w->setGeometry(px(ref, left), px(ref, top), px(ref, width), px(ref, height));
}

QFont sized(QFont f, qreal points, bool bold)
{
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, int l, int t, int w, int h)
{
    auto* lb = new QLabel(text, parent);
    lb->setObjectName(name);
    place(lb, l, t, w, h);
    return lb;
}

QGroupBox* frame(QWidget* parent, const QString& name, const QString& title, int l, int t, int w, int h)
{
    auto* g = new QGroupBox(title, parent);
    g->setObjectName(name);
    place(g, l, t, w, h);
    return g;
}

void setReversed(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, Qt::white);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void fitToWidth(QLabel* label, qreal smallest)
{
    QFont f = label->font();
    const int room = label->contentsRect().width() - 2 * label->margin();
    while (f.pointSizeF() > smallest && QFontMetrics(f).horizontalAdvance(label->text()) > room)
        f.setPointSizeF(f.pointSizeF() - 0.5);
    label->setFont(f);
}

QWidget* addPage(QMainWindow* window, const QString& name, int width, int height)
{
    auto* page = new QWidget(window);
    page->setObjectName(name);
    page->setAutoFillBackground(true);
    QPalette white = page->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    page->setPalette(white);
    page->setFixedSize(px(page, width), px(page, height));
    window->setCentralWidget(page);
    return page;
}

void fixToPage(QMainWindow* window, QWidget* page)
{
    window->setFixedSize(page->width(), page->height() + window->menuBar()->sizeHint().height());
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
}

} // namespace twips
