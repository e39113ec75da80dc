#pragma once
// The main window's size follows its frames: when a frame is shown or hidden the window takes
// the size the frames need, within the screen's available area.
#include <QList>
#include <QMargins>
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

// Calls `fit` once, after the events in hand, whenever one of `frames` is shown or hidden.
void watchFrames(QWidget* owner, const QList<QWidget*>& frames, std::function<void()> fit);

} // namespace windowfit
