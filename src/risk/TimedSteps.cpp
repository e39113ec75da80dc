/*
 * Runs queued callbacks one per single-shot timer tick. start stores the list and calls next at
 * once, and next runs one step and then rearms the timer. finish clears the list and runs the end
 * callback. While a run lasts, an application-wide event filter swallows the user's key and mouse
 * presses and stops the run.
 */
#include "risk/TimedSteps.h"

#include <QCoreApplication>
#include <QEvent>

TimedSteps::TimedSteps(QObject* parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &TimedSteps::next);
}

TimedSteps::~TimedSteps()
{
    if (m_running)
        QCoreApplication::instance()->removeEventFilter(this);
}

void TimedSteps::start(QList<Step> steps, int waitMs, Step atEnd)
{
    stop();
    m_steps = std::move(steps);
    m_atEnd = std::move(atEnd);
    m_index = 0;
    m_running = true;
    m_timer.setInterval(waitMs);
    QCoreApplication::instance()->installEventFilter(this);
    next();
}

void TimedSteps::stop()
{
    if (m_running)
        finish();
}

void TimedSteps::next()
{
    if (!m_running)
        return;
    if (m_index >= m_steps.size()) {
        finish();
        return;
    }
    // The step is copied out because a step that calls stop or start clears or replaces m_steps
    // while it runs.
    const Step step = m_steps.at(m_index++);
    step();
    // A step that stopped the run must not rearm the timer.
    if (m_running)
        m_timer.start();
}

void TimedSteps::finish()
{
    m_running = false;
    m_timer.stop();
    QCoreApplication::instance()->removeEventFilter(this);
    m_steps.clear();
    // m_atEnd is emptied before it runs, so an atEnd that starts a new run keeps that run's own
    // atEnd.
    const Step atEnd = std::exchange(m_atEnd, {});
    if (atEnd)
        atEnd();
}

bool TimedSteps::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Only events from the window system count; events the steps send themselves do not stop
        // the run.
        if (m_running && event->spontaneous()) {
            stop();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

QList<int> TimedSteps::sweepValues(int minimum, int maximum, int step)
{
    QList<int> values;
    // A stride of at least 1 keeps a zero or negative step from looping forever; (0, 5, 2) gives
    // 0,2,4 then 5,3,1, and (0, 4, 2) repeats 4.
    const int stride = qMax(1, step);
    for (int v = minimum; v <= maximum; v += stride)
        values << v;
    for (int v = maximum; v >= minimum; v -= stride)
        values << v;
    return values;
}
