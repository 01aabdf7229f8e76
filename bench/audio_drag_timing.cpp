// Timing program: the audio level of input 3 (ALEV, addressed through PCHAN)
// dragged through 255 positions against the simulated device over its paced
// pseudo-terminal at 9600 baud, in real time, with the audio page's channel
// sliders (one channel selection, the level shown from the channel cache, moved
// by every report). The level's range is 0..64, so the drag sweeps it back and
// forth: 0 -> 64 -> 0 -> 64 -> 1. Run once without and once with write pacing.
// Prints the PCHAN and ALEV writes sent, the characters sent, and how long after
// the release the slider showed the final value with every write answered.
//   audio_drag_timing [path/to/varnel-sim] [drag-ms]
#include "core/inputs/input_tables.h"
#include "widgets/binding/channel_sliders.h"
#include "sim_serial_device.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>

using namespace varnel;
using namespace varnel::picture;
using varnel::bench::waitFor;

namespace {

constexpr int kChannel = 3;
constexpr int kPositions = 255;

/// Position i (1..255) of the sweep 0 -> 64 -> 0 -> 64 -> 1.
int sweep(int i)
{
    const int phase = i % 128;
    return phase <= 64 ? phase : 128 - phase;
}

struct Result {
    int levelWrites = 0;
    int channelWrites = 0;
    int answers = 0;  // level reports, counted from the first write of the drag
    std::size_t chars = 0;
    double dragMs = 0;
    double finalMs = -1;  // after the release, until the final value is shown and every write answered
};

Result drag(TVRK_610_d &driver, bool paced, double dragMs)
{
    Result r;
    NotificationHub hub(driver);
    app::TChannelCache cache;
    const auto feed = app::feedChannelCache(hub, cache);
    TChannelSelection selection;
    app::StderrPrompter prompter;
    RegisterSliderRow level{.name = "ALEV", .reg = Reg::ALEV, .caption = QStringLiteral("Level"), .entryMin = 0,
                            .entryMax = 255, .paced = paced, .start = 32, .largeStep = 6};
    TChannelSliders levels(hub, prompter, cache, selection, level, 8);
    QScrollBar bar(Qt::Horizontal);
    QLineEdit edit;
    levels.addView(kChannel, &bar, &edit);
    levels.attach();
    bool counting = false;
    const auto subs = std::array{
        hub.subscribe(Reg::ALEV,
                      [&](TVRK_610_d &, int) {
                          r.answers += counting ? 1 : 0;
                          levels.reported();
                      }),
        hub.subscribe(Reg::PCHAN, [&](TVRK_610_d &d, int) { selection.reported(d.PCHAN()); }),
        hub.subscribe(Event::OnSentString,
                      [&](TVRK_610_d &d, int) {
                          const std::string &s = d.sentString();
                          if (!counting || s == "?")
                              return;
                          r.chars += s.size();
                          r.levelWrites += s.ends_with("AL") ? 1 : 0;
                          r.channelWrites += s.ends_with("PC") ? 1 : 0;
                      }),
    };
    // Start at 0 on channel 3.
    driver.setPCHAN(kChannel);
    driver.setALEV(0);
    waitFor([&] { return cache.value(Reg::ALEV, kChannel) == 0 && driver.PCHAN() == kChannel; }, 5000);
    waitFor([] { return false; }, 300);
    bar.setValue(0);

    const int final = sweep(kPositions);
    QElapsedTimer clock;
    clock.start();
    counting = true;
    bar.setSliderDown(true);
    for (int i = 1; i <= kPositions; ++i) {
        // The thumb moves at an even pace; the device's answers are read meanwhile.
        while (clock.nsecsElapsed() / 1e6 < dragMs * i / kPositions)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        bar.setSliderPosition(sweep(i));
    }
    r.dragMs = clock.nsecsElapsed() / 1e6;
    bar.setSliderDown(false);
    const qint64 releasedNs = clock.nsecsElapsed();
    if (waitFor([&] { return r.answers >= r.levelWrites && bar.value() == final && cache.value(Reg::ALEV, kChannel) == std::uint32_t(final); },
                120000))
        r.finalMs = (clock.nsecsElapsed() - releasedNs) / 1e6;
    counting = false;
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
    const auto device = bench::startSerialDevice(bench::simulatorPath(argc, argv), "audio_drag_timing", Reg::AMASTM);
    if (!device)
        return 2;

    for (bool paced : {false, true}) {
        const Result r = drag(*device->driver, paced, dragMs);
        std::printf("%-8s level of input %d, %d positions (0..64 and back) in %6.0f ms: %2d PCHAN + %4d ALEV writes, "
                    "%5zu characters sent, final value shown %8.1f ms after the release\n",
                    paced ? "paced" : "unpaced", kChannel, kPositions, r.dragMs, r.channelWrites, r.levelWrites,
                    r.chars, r.finalMs);
    }
    return 0;
}
