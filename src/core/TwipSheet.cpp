/*
 * Builds sheet windows from rectangles given in twips, each converted to pixels at the parent's
 * logical horizontal resolution. It provides placed labels and frames, fonts shrunk until one-line
 * texts fit, and a white page of fixed pixel size, wrapped in a non-resizing scroll area that
 * becomes the window's central widget. A window's size is the page's size plus what the main
 * window puts around its central widget. So addPage must run before pageWindowSize, limitToPage,
 * fixToPage or placeOnScreen.
 */
#include "core/TwipSheet.h"

#include "core/WindowFit.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QScrollArea>
#include <QStyle>
#include <QTableWidget>
#include <QShortcut>
#include <QtMath>

namespace twips {

int px(const QWidget* w, int twips)
{
    // Rounds to the nearest pixel: at 96 dpi, 1440 twips give 96 pixels and 15 twips give 1.
    return qRound(twips * w->logicalDpiX() / 1440.0);
}

void place(QWidget* w, int left, int top, int width, int height)
{
    // All four values use the parent's resolution, since the rectangle lies in the parent; a
    // top-level widget uses its own.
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
    // Each try lowers the size by half a point, so it can end just below `smallest`: 8.3 pt with
    // smallest 6 goes 7.8, 7.3, 6.8, 6.3, then 5.8.
    while (f.pointSizeF() > smallest && QFontMetrics(f).horizontalAdvance(label->text()) > room)
        f.setPointSizeF(f.pointSizeF() - 0.5);
    label->setFont(f);
}

void fitCellsToWidth(QTableWidget* grid, qreal smallest)
{
    // A cell draws its text inside the style's focus margin on each side and the grid line.
    const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 1;
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c) {
            QTableWidgetItem* item = grid->item(r, c);
            if (!item || item->text().isEmpty())
                continue;
            const int room = grid->columnWidth(c) - margins;
            QFont f = item->font();
            // A cell that already fits keeps its font untouched; only overflowing cells get a font
            // of their own.
            if (QFontMetrics(f).horizontalAdvance(item->text()) <= room)
                continue;
            while (f.pointSizeF() > smallest && QFontMetrics(f).horizontalAdvance(item->text()) > room)
                f.setPointSizeF(f.pointSizeF() - 0.5);
            item->setFont(f);
        }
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
    // The page's size is fixed in pixels and the scroll area does not resize it, so a small screen
    // scrolls the page instead of squeezing its layout.
    page->setFixedSize(px(page, width), px(page, height));
    window->setCentralWidget(windowfit::scrolling(page, false));
    return page;
}

QSize pageWindowSize(QMainWindow* window, QWidget* page)
{
    return page->size() + windowfit::aroundCentral(window);
}

void limitToPage(QMainWindow* window, QWidget* page)
{
    // No larger than the page with the scroll bars a smaller screen gives it.
    const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
    // The maximum leaves room for both scroll bars, while the resize below asks only for the
    // page's size without them.
    window->setMaximumSize(pageWindowSize(window, page) + QSize(bar, bar));
    window->resize(pageWindowSize(window, page));
}

void fixToPage(QMainWindow* window, QWidget* page)
{
    limitToPage(window, page);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    // Escape closes the window only while this window is active, not from other windows of the
    // program.
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
}

void placeOnScreen(QMainWindow* window, QWidget* page, const QWidget* owner)
{
    windowfit::fitOnScreen(window, pageWindowSize(window, page), owner, windowfit::Placement::TopOfScreen);
}

} // namespace twips
