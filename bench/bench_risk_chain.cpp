// Times one change of the crown-rump length slider and one of the nuchal slider, each running
// the whole risk chain (dating, age risks, nuchal risks, serum integration, integrated risks),
// in the risk frames shown offscreen. Prints the median per change in milliseconds.
//
//   bench_risk_chain [changes]      (default 3000 of each)
#include "platform/Clock.h"
#include "platform/ScriptedPrompts.h"
#include "StubHost.h"
#include "risk/RiskPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Timing {
    double median = 0;
    double p95 = 0;
    double mean = 0;
    double runsPerChange = 0;
};

// Moves the slider to `changes` successive values (up and down its range, never the same value
// twice in a row) and times each change.
Timing timeSlider(RiskPanel& panel, QScrollBar* slider, int low, int high, int changes)
{
    std::vector<double> ms;
    ms.reserve(size_t(changes));
    int value = slider->value();
    int step = 1;
    const long long runsBefore = panel.refreshRuns();
    QElapsedTimer timer;
    for (int i = 0; i < changes; ++i) {
        if (value + step > high || value + step < low)
            step = -step;
        value += step;
        timer.start();
        slider->setValue(value);
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (i % 100 == 99)
            QApplication::processEvents(); // repaints, outside the timed changes
    }
    std::sort(ms.begin(), ms.end());
    Timing t;
    t.median = ms[ms.size() / 2];
    t.p95 = ms[ms.size() * 95 / 100];
    for (double v : ms)
        t.mean += v;
    t.mean /= double(ms.size());
    t.runsPerChange = double(panel.refreshRuns() - runsBefore) / changes;
    return t;
}

void print(const char* name, const Timing& t)
{
    std::printf("%-7s median %.3f ms  mean %.3f ms  p95 %.3f ms  (%.1f refreshes per change)\n", name, t.median,
                t.mean, t.p95, t.runsPerChange);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int changes = argc > 1 ? std::max(10, std::atoi(argv[1])) : 3000;

    clock_service::setFixed(QDateTime(QDate(2010, 6, 15), QTime(9, 0)));
    prompts::ScriptedPromptGuard prompts;
    bench::StubHost host;
    RiskPanel panel(host);
    panel.applyDefaults();
    panel.MontreSERO();
    panel.widgets().rr_MS->setText(QStringLiteral("1000"));
    panel.show();
    QApplication::processEvents();

    std::printf("risk chain, %d changes of each slider, serum frame shown\n", changes);
    print("sb_LCC", timeSlider(panel, panel.widgets().sb_LCC, 45, 84, changes));
    print("sb_CN", timeSlider(panel, panel.widgets().sb_CN, 5, 60, changes));
    if (!prompts->records().isEmpty())
        std::printf("unexpected prompts: %d\n", int(prompts->records().size()));
    return 0;
}
