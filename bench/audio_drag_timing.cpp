// Timing program: the audio level of input 3 (ALEV, addressed through PCHAN)
// dragged through 255 positions against the simulated device over its paced
// pseudo-terminal at 9600 baud, in real time, with the audio page's channel
// sliders (one channel selection, the level shown from the channel cache, moved
// by every report). The level's range is 0..64, so the drag sweeps it back and
// forth: 0 -> 64 -> 0 -> 64 -> 1. Run once without and once with write pacing.
// Prints the PCHAN and ALEV writes sent, the characters sent, and how long after
// the release the slider showed the final value with every write answered.
//   audio_drag_timing [path/to/varnel-sim] [drag-ms]
#include "app/inputs/input_tables.h"
#include "device/link/qt_link.h"
#include "picture/binding/channel_sliders.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>

#include <cstdio>

using namespace varnel;
using namespace varnel::picture;

namespace {

constexpr int kChannel = 3;
constexpr int kPositions = 255;

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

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
    const QString simPath =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QCoreApplication::applicationDirPath() + QStringLiteral("/varnel-sim");
    const double dragMs = argc > 2 ? std::atof(argv[2]) : 1000.0;
    if (!QFileInfo(simPath).isExecutable()) {
        std::fprintf(stderr, "audio_drag_timing: no simulator at %s\n", qPrintable(simPath));
        return 2;
    }

    QProcess sim;
    sim.start(simPath, {QStringLiteral("--serial"), QStringLiteral("--model"), QStringLiteral("VRK610")});
    QString pty;
    waitFor([&] {
        while (sim.canReadLine()) {
            const QString line = QString::fromLocal8Bit(sim.readLine()).trimmed();
            if (line.startsWith(QLatin1String("serial ")))
                pty = line.mid(7);
        }
        return !pty.isEmpty() || sim.state() == QProcess::NotRunning;
    }, 10000);
    if (pty.isEmpty()) {
        std::fprintf(stderr, "audio_drag_timing: the simulator did not open a serial line\n");
        return 2;
    }

    auto driver = makeQtDriver();
    driver->SetRanges(&VarRanges, false);
    driver->setPort(pty.toStdString());
    driver->setConType(tConnectionType::CON_RS232);
    QElapsedTimer up;
    up.start();
    if (!waitFor([&] { return driver->DEV() != 0 && driver->Connected(); }, 20000) ||
        !waitFor([&] { return driver->queryall() == 0 && driver->AMASTM() != 0; }, 30000)) {
        std::fprintf(stderr, "audio_drag_timing: no device on %s\n", qPrintable(pty));
        return 2;
    }
    waitFor([] { return false; }, 2500);  // the dump's tail and the first poll
    std::printf("device on %s (paced 9600 baud), link up and dump read in %.1f s\n", qPrintable(pty),
                up.elapsed() / 1000.0);

    for (bool paced : {false, true}) {
        const Result r = drag(*driver, paced, dragMs);
        std::printf("%-8s level of input %d, %d positions (0..64 and back) in %6.0f ms: %2d PCHAN + %4d ALEV writes, "
                    "%5zu characters sent, final value shown %8.1f ms after the release\n",
                    paced ? "paced" : "unpaced", kChannel, kPositions, r.dragMs, r.channelWrites, r.levelWrites,
                    r.chars, r.finalMs);
    }
    driver->setConType(tConnectionType::CON_NONE);
    sim.terminate();
    sim.waitForFinished(3000);
    return 0;
}
