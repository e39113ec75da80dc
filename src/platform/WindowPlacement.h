#pragma once
// Where a window opens: centred on its owner, or on the screen, always inside the screen's
// available area (not over the panels or the menu bar), its title bar included. Positions and
// sizes here are those of the whole frame: the window manager's title bar and borders count.
#include <QMargins>
#include <QRect>

class QFont;
class QFontMetrics;
class QWidget;

namespace windowplacement {

// The top-left corner that centres a frame of `size` on `over`, moved inside `available`.
QPoint centred(const QSize& size, const QRect& over, const QRect& available);
// `rect` moved inside `area` (to its top-left corner when larger).
QRect movedInside(QRect rect, const QRect& area);
// Centres `window` on `owner` (on its screen when `owner` is null or hidden).
void centreOn(QWidget* window, QWidget* owner);

// The title bar and borders the window manager puts around `window`: its own once it is on
// the screen and the window manager has framed it; before that, those of another framed
// window of the program (one window manager frames them alike), else an estimate from the
// title font. None for a frameless window.
QMargins decoration(const QWidget* window);
// The available area of the screen `window` is on (of `owner`'s screen when given and shown).
QRect availableArea(const QWidget* window, const QWidget* owner = nullptr);
// Gives `window` the frame `frame` (title bar included), the frame first moved and cut to
// `available`.
void setFrameGeometry(QWidget* window, QRect frame, const QRect& available);
// Moves a shown window whose frame leaves `available` back inside it (its title bar on the
// screen first); a window larger than the area is cut to it. True when it moved.
bool keepInside(QWidget* window, const QRect& available);

// The font window managers draw titles in, as near as the program can tell (bold).
QFont titleFont();
// Every window of the program, once the window manager has framed it after it is shown, is
// moved back inside its screen's available area when its frame (its title bar first) leaves it.
void keepWindowsOnScreen();

// The width of a title bar showing all of `title`: the text in the title font and the room
// of the window manager's icon and buttons.
int titleBarWidth(const QString& title, const QFontMetrics& titleFont);
// How a dialog `current` pixels wide shows a title that needs `needed` pixels when it may grow
// to `widest`: widened when that is enough, else the title is repeated at the top of its text.
struct TitleFit {
    int width = 0;
    bool repeatTitle = false;
    bool operator==(const TitleFit&) const = default;
};
TitleFit fitTitle(int current, int needed, int widest);

} // namespace windowplacement
