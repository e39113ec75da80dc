#pragma once
// The main window's size follows its frames: when a frame is shown or hidden the window takes
// the size the frames need, within the screen's available area.
#include <QList>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <functional>

class QMainWindow;
class QScrollArea;
class QWidget;

namespace windowfit {

// The window's new geometry (without its decoration): `wanted` (the client size the contents
// need) bounded to `available` less the `decoration`, with `scrollBar` more width when the
// height is cut (the contents then scroll); placed at `current`'s top-left, moved back inside
// `available` when it would leave it.
QRect fitted(const QRect& current, const QSize& wanted, const QMargins& decoration, const QRect& available,
             int scrollBar);

// The frame the window system draws around `window` (made a platform window for it): as the
// window system tells it; before it does, the program's other windows' (windowplacement).
QMargins decorationOf(QWidget* window);

// What `window` puts around its central widget (menu bar, toolbars, status bar), its layout
// brought up to date.
QSize aroundCentral(QMainWindow* window);

// Where `fitOnScreen` puts a window: centred over its owner, or at the top of the screen (a
// sheet one page high).
enum class Placement { OverOwner, TopOfScreen };

// Gives `window` its client size `wanted`, or less when the available area of its owner's
// screen (its own without an owner) is smaller, with its frame inside that area, and places it
// as `where` says (centred on that area when the owner is hidden). What does not fit then
// scrolls in the window.
void fitOnScreen(QWidget* window, const QSize& wanted, const QWidget* owner, Placement where);

// Gives `window` its client size `wanted`, or less when its screen's available area is smaller,
// keeping its place unless its frame would leave that area.
void refitOnScreen(QWidget* window, const QSize& wanted);

// The size `content` asks for once the layout changes waiting in the event queue have been
// taken in (a text just set, a frame just shown).
QSize settledSizeHint(QWidget* content);

// A scroll area for content larger than a small screen: frameless, scrolling only when needed,
// `content` resized with it (a content with layouts) or kept at its own size (a fixed page).
QScrollArea* scrolling(QWidget* content, bool resizable);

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
