// CPU cost of the whole application while nothing happens: the program started
// as the real one starts (every window, the settings file pointing at the
// device), the main window shown and connected to an idle simulated device on
// 127.0.0.1, its 500 ms timer and the link's polls running. Three stretches:
// no effect demonstration strip (the 25 ms demo timer must stay asleep), a
// strip shown on the visible effects panel, and the same strip with the main
// window hidden. The device runs in a child process, so its time is not counted.
//
//   app_idle_cpu [seconds per stretch, default 30]
//
// Without a display it runs on the offscreen platform.
#include "connected_app.h"
#include "cpu_time.h"

#include "picture/effects/effect_keys.h"
#include "picture/effects/effects_panel.h"

#include <QPixmap>

#include <algorithm>
#include <cstdlib>

using namespace varnel;
using varnel::bench::cpuSeconds;
using varnel::bench::runFor;

namespace {

/// Counts the demo timer's ticks.
struct TickCounter : QObject {
    int ticks = 0;
    explicit TickCounter(QTimer *timer) { connect(timer, &QTimer::timeout, this, [this] { ++ticks; }); }
};

void measure(const char *what, int seconds, QTimer *demoTimer)
{
    TickCounter counter(demoTimer);
    const double start = cpuSeconds();
    runFor(seconds * 1000);
    const double used = cpuSeconds() - start;
    std::printf("%-34s: %6.3f s CPU in %d s = %.3f %% of a core, demo timer %s, %d demo ticks\n", what, used,
                seconds, 100.0 * used / seconds, demoTimer->isActive() ? "running" : "asleep", counter.ticks);
}

}  // namespace

int main(int argc, char **argv)
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    bench::ConnectedApp connected;
    if (!connected.start(argc, argv))
        return 1;
    app::TForm_Main_VarnelOrla *window = connected.window();
    TVRK_610_d &driver = window->VRK_610_d1();

    picture::TEffectsPanel &panel = window->room<picture::TEffectKeys>()->panel();
    QTimer *demoTimer = panel.demoTimer();
    measure("connected, idle, no demo strip", seconds, demoTimer);

    QVector<QPixmap> strip;
    for (int i = 0; i <= 32; ++i) {
        QPixmap frame(picture::TEffectsPanel::kDemoShownSize, picture::TEffectsPanel::kDemoShownSize);
        frame.fill(QColor(i * 7, i * 7, 255 - i * 7));
        strip << frame;
    }
    panel.setDemoStrip(strip);
    runFor(200);
    measure("demo strip on the shown panel", seconds, demoTimer);

    window->hide();
    runFor(200);
    measure("demo strip, main window hidden", seconds, demoTimer);
    std::printf("still connected: %s\n", driver.Connected() ? "yes" : "no");
    return 0;
}
