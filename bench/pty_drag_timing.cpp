// Timing program: a register slider (brightness of the main picture, BRGTM)
// dragged across its whole range against the simulated device over its paced
// pseudo-terminal at 9600 baud, in real time. Starts varnel-sim, waits until the
// link is up and the register dump is in, then drags the thumb through 255
// positions in about one second and releases it, once without and once with
// write pacing. Prints the writes of the register sent, the characters sent, and
// how long after the release the device reported the final value.
//   pty_drag_timing [path/to/varnel-sim] [drag-ms]
#include "widgets/binding/register_slider.h"
#include "sim_serial_device.h"

#include <QApplication>
#include <QScrollBar>

using namespace varnel;
using namespace varnel::picture;
using varnel::bench::waitFor;

namespace {

struct Result {
    int writes = 0;
    std::size_t chars = 0;
    double dragMs = 0;
    double finalMs = -1;  // after the release, until the device's report of the final value
};

Result drag(TVRK_610_d &driver, bool paced, double dragMs, std::uint32_t start, std::uint32_t final)
{
    Result r;
    NotificationHub hub(driver);
    auto sent = hub.subscribe(Event::OnSentString, [&r](TVRK_610_d &d, int) {
        const std::string &s = d.sentString();
        r.chars += s.size();
        if (s.size() > 2 && s.ends_with("BR"))
            ++r.writes;
    });
    QScrollBar bar(Qt::Horizontal);
    QLineEdit edit;
    app::StderrPrompter prompter;
    TRegisterSlider slider(hub, prompter, {"BRGTM", Reg::BRGTM, QStringLiteral("Brightness"), nullptr, 0, 255, paced});
    slider.addView(&bar, &edit);
    slider.attach();
    {
        const QSignalBlocker block(&bar);
        bar.setValue(int(start));
    }

    const int steps = int(final > start ? final - start : start - final);
    const int direction = final > start ? 1 : -1;
    QElapsedTimer clock;
    clock.start();
    bar.setSliderDown(true);
    for (int i = 1; i <= steps; ++i) {
        // The thumb moves at an even pace; the device's answers are read meanwhile.
        while (clock.nsecsElapsed() / 1e6 < dragMs * i / steps)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        bar.setSliderPosition(int(start) + direction * i);
    }
    r.dragMs = clock.nsecsElapsed() / 1e6;
    bar.setSliderDown(false);
    const qint64 releasedNs = clock.nsecsElapsed();
    if (waitFor([&] { return driver.BRGTM() == final; }, 120000))
        r.finalMs = (clock.nsecsElapsed() - releasedNs) / 1e6;
    // Let the answers still on the line come in before the next run.
    waitFor([] { return false; }, 1500);
    return r;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double dragMs = argc > 2 ? std::atof(argv[2]) : 1000.0;
    const auto device = bench::startSerialDevice(bench::simulatorPath(argc, argv), "pty_drag_timing", Reg::BRGTM);
    if (!device)
        return 2;
    TVRK_610_d *driver = device->driver.get();

    std::uint32_t from = driver->BRGTM() >= 128 ? 255 : 0;
    // Start from one end so that the drag covers the whole range: put it there first.
    driver->setBRGTM(from);
    waitFor([&] { return driver->BRGTM() == from; }, 5000);
    for (bool paced : {false, true}) {
        const std::uint32_t to = from == 0 ? 255 : 0;
        const Result r = drag(*driver, paced, dragMs, from, to);
        std::printf("%-8s drag %3u -> %3u in %6.0f ms: %4d writes, %5zu characters sent, device showed the final "
                    "value %8.1f ms after the release\n",
                    paced ? "paced" : "unpaced", from, to, r.dragMs, r.writes, r.chars, r.finalMs);
        from = to;
    }
    return 0;
}
