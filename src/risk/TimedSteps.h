#pragma once
// Runs a list of steps one after the other with a wait after each, from the event loop: the
// window keeps redrawing and answering while the steps run. A key press or a click of the user
// stops the run (and is not passed on), so that nothing the user does meets a half-run
// demonstration.
#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>

class TimedSteps : public QObject {
    Q_OBJECT

public:
    using Step = std::function<void()>;
    explicit TimedSteps(QObject* parent = nullptr);
    ~TimedSteps() override;

    // Starts the steps, `waitMs` apart; `atEnd` runs once after the last step or when stopped.
    // A run in progress is stopped first.
    void start(QList<Step> steps, int waitMs, Step atEnd);
    void stop();
    bool running() const { return m_running; }

    // The values a slider takes when swept: from `minimum` up to `maximum` by `step`, then from
    // `maximum` down to `minimum` by `step`.
    static QList<int> sweepValues(int minimum, int maximum, int step);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void next();
    void finish();

    QList<Step> m_steps;
    Step m_atEnd;
    qsizetype m_index = 0;
    bool m_running = false;
    QTimer m_timer;
};
