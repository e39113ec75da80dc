#include "mainwindow/Form1.h"

#include "core/WindowFit.h"
#include "documents/DocumentsCommands.h"
#include "platform/WindowPlacement.h"
#include "risk/RiskPanel.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

void Form1::setContentScale(int percent)
{
    if (percent == m_contentScale)
        return;
    m_contentScale = percent;
    for (QWidget* part : {static_cast<QWidget*>(m_panel), static_cast<QWidget*>(m_toolbar1),
                          static_cast<QWidget*>(m_toolbar2), static_cast<QWidget*>(menuBar()),
                          static_cast<QWidget*>(statusBar())})
        windowfit::scaleFonts(part, percent);
}

void Form1::fitToFrames(const QRect& available)
{
    if (isMaximized() || isFullScreen())
        return;
    if (m_frameWatch)
        m_frameWatch->fitDone();
    // The bars around the frames (menu bar, toolbars, status bar), at the content scale.
    const auto barsSize = [this] {
        return QSize(m_toolbar1->sizeHint().width() + m_toolbar2->sizeHint().width(),
                     menuBar()->sizeHint().height() + (statusBar()->isVisible() ? statusBar()->sizeHint().height() : 0));
    };
    // What surrounds the frames besides the bars' own size: measured on the shown window,
    // nothing before it is laid out.
    QSize besideBars;
    if (isVisible() && centralWidget()->width() > 0)
        besideBars = size() - centralWidget()->size() - barsSize();
    // The title bar and borders count: the whole frame stays inside the area. Until the window
    // manager has framed the window they are estimated, and the window is fitted again once
    // they are known.
    const QMargins decoration = windowplacement::decoration(this);
    m_fitDecoration = decoration;
    const QSize room(available.width() - decoration.left() - decoration.right(),
                     available.height() - decoration.top() - decoration.bottom());
    const auto wantedAt = [&](int percent) {
        setContentScale(percent);
        const QSize frames = m_panel->sizeHint().expandedTo(m_panel->minimumSizeHint());
        return frames + besideBars + barsSize();
    };
    // The content is drawn smaller, step by step, while the frames do not fit the screen.
    setContentScale(windowfit::fittingScale(room, wantedAt));
    const QRect target = windowfit::fitted(geometry(), wantedAt(m_contentScale), decoration, available,
                                           style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    setGeometry(target);
}

void Form1::fitToScreen()
{
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        QRect available = s->availableGeometry();
        // The "Drag and Doc" bar docks below the window: room is kept for it.
        if (m_documents)
            available.setBottom(available.bottom() - m_documents->barRoom());
        fitToFrames(available);
    }
}

bool Form1::event(QEvent* event)
{
    const bool moved = event->type() == QEvent::Move || event->type() == QEvent::Resize;
    if (moved && isVisible() && !m_refitPending && !isMaximized() && !isFullScreen()
        && windowplacement::decoration(this) != m_fitDecoration) {
        // The window manager framed the window with another title bar than the fit allowed for.
        m_refitPending = true;
        QTimer::singleShot(0, this, [this] {
            m_refitPending = false;
            // Unless a fit has allowed for that frame meanwhile (the start-up's own).
            if (isVisible() && windowplacement::decoration(this) != m_fitDecoration)
                fitToScreen();
        });
    }
    return QMainWindow::event(event);
}
