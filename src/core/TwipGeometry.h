#pragma once
// Sheets laid out in twips (1440 an inch) at the screen's logical resolution, so that a sheet
// printed at its natural size comes out at the size its layout gives.
#include <QWidget>
#include <QtMath>

namespace twips {

// Twips to pixels at the widget's logical resolution, as the print maps them back.
inline int px(const QWidget* w, int twips)
{
    return qRound(twips * w->logicalDpiX() / 1440.0);
}

// Places `w` in its parent at a rectangle given in twips.
inline void place(QWidget* w, int left, int top, int width, int height)
{
    const QWidget* ref = w->parentWidget() ? w->parentWidget() : w;
    w->setGeometry(px(ref, left), px(ref, top), px(ref, width), px(ref, height));
}

} // namespace twips
