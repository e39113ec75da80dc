#pragma once
// The main window's size follows its frames: when a frame is shown or hidden the window takes
// the size the frames need, within the screen's available area.
#include <QList>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <functional>

class QWidget;

namespace windowfit {

// The window's new geometry (without its decoration): `wanted` (the client size the contents
// need) bounded to `available` less the `decoration`, with `scrollBar` more width when the
// height is cut (the contents then scroll); placed at `current`'s top-left, moved back inside
// `available` when it would leave it.
QRect fitted(const QRect& current, const QSize& wanted, const QMargins& decoration, const QRect& available,
             int scrollBar);

// The content scale, in percent, at which a window fits in `room`: the largest of 100,
// 100 - `step`, ... down to `floor` whose `sizeAt(percent)` (the window's size with its content
// drawn at that scale) fits; `floor` when none does. Starting from 100 every time brings the
// content back to its normal size as soon as there is room again. The size must grow with the
// scale: the steps are searched by halves.
int fittingScale(const QSize& room, const std::function<QSize(int percent)>& sizeAt, int floor = 60, int step = 5);

// Draws `root` and its children with fonts, and their layouts with spacing and margins, at
// `percent` of their normal size. The normal sizes are kept on each widget and layout when first
// scaled, so that any scale can be reached from any other, 100 included.
void scaleFonts(QWidget* root, int percent);

// Calls `fit` once, after the events in hand, whenever one of `frames` is shown or hidden. A fit
// the owner does meanwhile (`fitDone`) takes the pending one's place: each fit redraws the
// whole window, possibly several times.
class FrameWatch : public QObject {
public:
    FrameWatch(QWidget* owner, const QList<QWidget*>& frames, std::function<void()> fit);
    void fitDone();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_fit;
    bool m_pending = false;
};

} // namespace windowfit
