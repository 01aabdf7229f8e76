// Memory of the whole application over a day of its 500 ms timer: the main
// window shown, a device whose main and preview show the same input (the source
// button blinks at every tick), every tick painted as the event loop would.
// Prints the resident memory at each tenth of the run and the growth of the
// second half, with main and preview on the same input and then on different ones.
//
//   tick_memory [ticks, default 172800 = a day]
//
// Without a display it runs on the offscreen platform.
#include "cpu_time.h"
#include "support/test_app.h"

#include <QApplication>
#include <QPixmapCache>

#include <cstdio>
#include <cstdlib>

using namespace varnel;
using varnel::bench::residentKiB;

namespace {

/// Runs `ticks` ticks with main on `main` and preview on `preview`; returns the
/// growth of the second half in KiB (the first half fills what caches there are).
long runTicks(test::TestApp &app, int main, int preview, long ticks)
{
    app.receive(test::report(Reg::ICHM, std::uint32_t(main)));
    app.receive(test::report(Reg::ICHP, std::uint32_t(preview)));
    app.receive(test::report(Reg::ICHNP, std::uint32_t(preview)));
    long half = 0;
    std::printf("main %d, preview %d:\n", main, preview);
    for (long i = 1; i <= ticks; ++i) {
        app.tick();
        QCoreApplication::processEvents();
        if (i == ticks / 2)
            half = residentKiB();
        if (i % (ticks / 10) == 0)
            std::printf("  tick %7ld (%5.1f h): %7ld KiB resident\n", i, double(i) / 7200.0, residentKiB());
    }
    const long growth = residentKiB() - half;
    std::printf("  second half: %+ld KiB (%.3f KiB an hour)\n", growth, double(growth) / (double(ticks) / 2 / 7200.0));
    return growth;
}

}  // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    const long ticks = argc > 1 ? std::max(20L, std::atol(argv[1])) : 172800L;

    test::TestApp app(41);
    app.window->show();
    QCoreApplication::processEvents();
    std::printf("start: %ld KiB resident, pixmap cache limit %d KiB\n", residentKiB(), QPixmapCache::cacheLimit());

    const long same = runTicks(app, 3, 3, ticks);
    const long different = runTicks(app, 3, 4, ticks);
    std::printf("growth per hour, second halves: same input %.3f KiB, different inputs %.3f KiB\n",
                double(same) / (double(ticks) / 2 / 7200.0), double(different) / (double(ticks) / 2 / 7200.0));
    return 0;
}
