#pragma once
// Sheets laid out in twips (1440 an inch) at the screen's logical resolution, so that a sheet
// printed at its natural size comes out at the size its layout gives: the white page of a
// fixed sheet window, and the placed labels and frames its layout is made of.
#include <QString>
#include <qnamespace.h>

class QFont;
class QGroupBox;
class QLabel;
class QMainWindow;
class QTableWidget;
class QWidget;

namespace twips {

// A fixed sheet's frame: a title and a close button, no minimise or maximise button.
inline constexpr Qt::WindowFlags kSheetWindowFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// Twips to pixels at the widget's logical resolution, as the print maps them back.
int px(const QWidget* w, int twips);
// Places `w` in its parent at a rectangle given in twips.
void place(QWidget* w, int left, int top, int width, int height);

// `f` at `points`, bold or not.
QFont sized(QFont f, qreal points, bool bold);
// A label or a frame placed at a rectangle given in twips.
QLabel* label(QWidget* parent, const QString& name, const QString& text, int l, int t, int w, int h);
QGroupBox* frame(QWidget* parent, const QString& name, const QString& title, int l, int t, int w, int h);
// White text on a black ground.
void setReversed(QWidget* w);
// Makes the label's font smaller, by half points down to `smallest`, until its one-line text
// fits its width: a long fixed text keeps its whole wording on the printed page.
void fitToWidth(QLabel* label, qreal smallest = 6);
// The same for each cell of a grid that keeps its texts on one line: a cell's type is made
// smaller until its text fits its column.
void fitCellsToWidth(QTableWidget* grid, qreal smallest = 5);

// The printed page of a sheet window: a white widget of `width` × `height` twips named
// `name`, shown in a scroll area that is the window's central widget (a screen smaller than the
// page scrolls it; the page keeps its size and layout for the print).
QWidget* addPage(QMainWindow* window, const QString& name, int width, int height);
// The window's size that shows the whole page below its menu bar.
QSize pageWindowSize(QMainWindow* window, QWidget* page);
// The window takes the page's size (with its menu bar), no larger.
void limitToPage(QMainWindow* window, QWidget* page);
// The same, and the window closes on Escape.
void fixToPage(QMainWindow* window, QWidget* page);
// Sizes the window to its page, within the screen of `owner` (the page scrolls when the screen
// is smaller), at the top of that screen.
void placeOnScreen(QMainWindow* window, QWidget* page, const QWidget* owner);

} // namespace twips
