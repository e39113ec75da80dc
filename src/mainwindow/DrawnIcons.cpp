/*
 * Maps a fixed set of freedesktop icon names to painting functions and wraps the chosen one in a
 * QIconEngine that draws only when the icon is painted or a pixmap is asked for. Each drawing
 * works on a 16 x 16 unit grid; the engine translates and scales the painter to the target
 * rectangle, turns on antialiasing, sets a round-capped ink pen, dims disabled icons, then calls
 * the function. The shared helpers page and lines leave their brush or pen set for the shapes
 * drawn after them, so the order of calls within a drawing decides fills, outlines and overlaps.
 */
#include "mainwindow/DrawnIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QIconEngine>
#include <QtMath>

namespace drawnicons {

namespace {

// Shared by several drawings; within one drawing the brush and pen carry over from shape to shape
// until changed.
const QColor kInk(0x33, 0x3b, 0x47);
const QColor kPaper(0xfa, 0xfa, 0xf7);
const QColor kAccent(0x2f, 0x6f, 0xb3);

// Paints the drawing on a 16 x 16 grid scaled to the size asked, when the icon is shown: making
// the icon costs nothing at start-up.
class DrawnEngine : public QIconEngine {
public:
    // Only a plain function pointer is kept, so clone copies just that pointer and every copy
    // draws the same picture.
    explicit DrawnEngine(void (*draw)(QPainter&))
        : m_draw(draw)
    {
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        // At 32 x 32 the factor is 2: the padlock body at (2.5, 7.5) lands at (5, 15), and the 1.0
        // pen becomes 2 pixels wide. A non-square rectangle stretches the drawing.
        painter->scale(rect.width() / 16.0, rect.height() / 16.0);
        painter->setPen(QPen(kInk, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Only Disabled changes the look; Active and Selected draw as Normal, and the state is
        // ignored.
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.4);
        m_draw(*painter);
        // Undoes the translation, scale, pen and opacity, so the caller's painter is left as it
        // was given.
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // The transparent fill keeps the corners the drawing leaves uncovered from showing
        // uninitialised pixels.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }
    QIconEngine* clone() const override { return new DrawnEngine(m_draw); }

private:
    void (*m_draw)(QPainter&);
};

void page(QPainter& p, const QRectF& r)
{
    // Leaves the paper brush set, so the caller's next shape is also paper-filled unless it sets
    // its own brush.
    p.setBrush(kPaper);
    p.drawRect(r);
}

void padlock(QPainter& p)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, 1.6));
    // Angles are in sixteenths of a degree, so 0 to 180 * 16 is the upper half of the ellipse; the
    // two lines carry its ends down to the body at y 7.5.
    p.drawArc(QRectF(4.5, 1.5, 7, 8), 0, 180 * 16);
    p.drawLine(QPointF(4.5, 5.5), QPointF(4.5, 7.5));
    p.drawLine(QPointF(11.5, 5.5), QPointF(11.5, 7.5));
    p.setPen(QPen(kInk, 1.0));
    p.setBrush(QColor(0xd9, 0xa4, 0x1e));
    p.drawRoundedRect(QRectF(2.5, 7.5, 11, 7), 1, 1);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(8, 10.5), 1, 1);
}

void printer(QPainter& p)
{
    // Drawing order makes the overlaps: the body hides the lower part of the first sheet, and the
    // second sheet is then drawn over the body.
    page(p, QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(0xb8, 0xbe, 0xc6));
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 5.5), 1, 1);
    page(p, QRectF(4.5, 10, 7, 4.5));
    p.setBrush(kAccent);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(12.5, 8.3), 0.8, 0.8);
}

void pageSetup(QPainter& p)
{
    page(p, QRectF(3.5, 1.5, 9, 13));
    p.setPen(QPen(kAccent, 1.0, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(5.5, 3.5, 5, 9));
}

void lines(QPainter& p, double x, double y, double width, int count)
{
    p.setPen(QPen(kAccent, 0.8));
    // Lines are 2 units apart: a count of 3 from y 7 draws at y 7, 9 and 11.
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(x, y + 2 * i), QPointF(x + width, y + 2 * i));
    // Restores the ink pen for whatever the drawing paints next.
    p.setPen(QPen(kInk, 1.0));
}

void copy(QPainter& p)
{
    page(p, QRectF(1.5, 1.5, 8, 10));
    // Drawn second, this page covers the overlap of the first and reads as the front copy.
    page(p, QRectF(6.5, 4.5, 8, 10));
    lines(p, 8, 7, 5, 3);
}

void paste(QPainter& p)
{
    p.setBrush(QColor(0xc8, 0x9b, 0x62));
    p.drawRoundedRect(QRectF(2.5, 2.5, 11, 12.5), 1, 1);
    page(p, QRectF(4.5, 4.5, 7, 9));
    p.setBrush(QColor(0xb8, 0xbe, 0xc6));
    // Drawn after the page so the clip overlaps the top of the board.
    p.drawRoundedRect(QRectF(5.5, 1, 5, 3), 1, 1);
    lines(p, 5.5, 7, 5, 3);
}

void calculator(QPainter& p)
{
    p.setBrush(QColor(0xb8, 0xbe, 0xc6));
    p.drawRoundedRect(QRectF(2.5, 0.5, 11, 15), 1.5, 1.5);
    p.setBrush(QColor(0xd6, 0xe9, 0xc6));
    p.drawRect(QRectF(4, 2, 8, 3.5));
    p.setBrush(kInk);
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(4 + 3 * col, 7 + 2.8 * row, 2, 1.8));
}

void gear(QPainter& p)
{
    QPainterPath teeth;
    const QPointF c(8, 8);
    // Eight teeth 45 degrees apart, each a trapezoid 2.6 units wide at radius 5, narrowing to 2
    // units at radius 7.3; side is perpendicular to dir.
    for (int i = 0; i < 8; ++i) {
        const double a = qDegreesToRadians(i * 45.0);
        const QPointF dir(std::cos(a), std::sin(a));
        const QPointF side(-dir.y(), dir.x());
        QPolygonF tooth;
        tooth << c + dir * 5 + side * 1.3 << c + dir * 7.3 + side * 1.0 << c + dir * 7.3 - side * 1.0 << c + dir * 5 - side * 1.3;
        teeth.addPolygon(tooth);
        teeth.closeSubpath();
    }
    p.setBrush(QColor(0x8a, 0x93, 0x9e));
    // The circle of radius 5.3 drawn over the merged teeth hides their bases at radius 5; the
    // paper circle then makes the hole.
    p.drawPath(teeth.simplified());
    p.drawEllipse(c, 5.3, 5.3);
    p.setBrush(kPaper);
    p.drawEllipse(c, 2, 2);
}

void newDocument(QPainter& p)
{
    p.setBrush(kPaper);
    p.drawPolygon(QPolygonF{QPointF(3.5, 1.5), QPointF(9.5, 1.5), QPointF(12.5, 4.5), QPointF(12.5, 14.5), QPointF(3.5, 14.5)});
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF{QPointF(9.5, 1.5), QPointF(9.5, 4.5), QPointF(12.5, 4.5)});
    p.setPen(QPen(kAccent, 1.4));
    p.drawLine(QPointF(8, 7), QPointF(8, 12));
    p.drawLine(QPointF(5.5, 9.5), QPointF(10.5, 9.5));
}

void openFolder(QPainter& p)
{
    p.setBrush(QColor(0xd9, 0xb0, 0x5b));
    p.drawPolygon(QPolygonF{QPointF(1.5, 3.5), QPointF(6, 3.5), QPointF(7.5, 5), QPointF(13.5, 5), QPointF(13.5, 13.5),
                            QPointF(1.5, 13.5)});
    p.setBrush(QColor(0xf0, 0xcd, 0x7a));
    // The front flap is drawn after the back and reaches x 15, past the back's 13.5, so it reads
    // as tilted open.
    p.drawPolygon(QPolygonF{QPointF(1.5, 13.5), QPointF(4, 7.5), QPointF(15, 7.5), QPointF(13.5, 13.5)});
}

void floppyDisk(QPainter& p)
{
    p.setBrush(kAccent);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1, 1);
    page(p, QRectF(4, 1.5, 8, 5));
    p.setBrush(QColor(0xb8, 0xbe, 0xc6));
    p.drawRect(QRectF(3.5, 9, 9, 5.5));
    p.setBrush(kInk);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(9.5, 2.5, 1.5, 3));
}

void exitDoor(QPainter& p)
{
    p.setBrush(QColor(0xb8, 0xbe, 0xc6));
    p.drawRect(QRectF(1.5, 1.5, 8, 13));
    p.setPen(QPen(QColor(0xc0, 0x39, 0x2b), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(6, 8), QPointF(14.5, 8));
    p.drawPolyline(QPolygonF{QPointF(11.5, 5), QPointF(14.5, 8), QPointF(11.5, 11)});
}

} // namespace

QIcon icon(const QString& themeName)
{
    // Names are compared exactly and case-sensitively, first match first; document-save and
    // document-save-as share the same drawing.
    static const std::pair<const char*, void (*)(QPainter&)> kDrawings[] = {
        {"changes-prevent", padlock},       {"document-print", printer}, {"document-page-setup", pageSetup},
        {"edit-copy", copy},                {"edit-paste", paste},       {"accessories-calculator", calculator},
        {"preferences-system", gear},       {"document-new", newDocument}, {"document-open", openFolder},
        {"document-save", floppyDisk},      {"document-save-as", floppyDisk}, {"application-exit", exitDoor},
    };
    for (const auto& [name, draw] : kDrawings)
        if (themeName == QLatin1String(name))
            return QIcon(new DrawnEngine(draw));
    // Any other name gives a null icon.
    return {};
}

} // namespace drawnicons
