// The whole application with the service console shown, fed by a device that
// floods report lines over TCP on 127.0.0.1: the application's CPU time, its
// memory over the run, how late the event loop answers a 100 ms timer (the
// window's responsiveness), and how many lines the console saw. The device is
// the simulator in a child process, flooding from its own timer, so its time
// is not counted.
//
//   console_flood_timing [seconds, default 60] [lines per second, default 1500] [hidden | journal]
//
// With "hidden" the console stays hidden: the difference is the console's share.
// With "journal" its traffic journal (the escaped view) is shown as well.
//
// Run it under a display (xvfb-run) to count the drawing too; with
// QT_QPA_PLATFORM=offscreen the windows still lay out and paint off screen.
#include "cpu_time.h"
#include "sim_host.h"
#include "sim_models.h"

#include "core/prompt/message_prompter.h"
#include "shell/startup.h"
#include "console/form_debug2007.h"
#include "device/link/qt_link.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace varnel;

namespace {

using bench::cpuSeconds;
using bench::residentKiB;

/// The report lines of the flood: values that change, on registers the
/// windows show (T-bar, picture positions, brightness, debug pointer).
std::string floodLine(long n)
{
    static const char *const kCodes[] = {"TB", "HP", "VP", "BR", "ADBG", "hp", "vp", "br"};
    const char *code = kCodes[n % 8];
    const long value = code[0] == 'T' ? n % 101 : n % 256;
    return code + std::to_string(value) + "\r\n";
}

/// The device: the simulator on a free port, which it writes to `portPipe`,
/// then `rate` report lines a second to its peer.
[[noreturn]] void runDevice(int portPipe, int rate, int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    sim::SimHost::Options options;
    options.tcp = true;
    options.tcpPort = 0;
    sim::SimHost host(*sim::findModel("VRK610"), options);
    QString error;
    if (!host.start(&error))
        ::_exit(2);
    const quint16 port = host.tcpPort();
    if (::write(portPipe, &port, sizeof port) != sizeof port)
        ::_exit(2);
    QElapsedTimer since;
    long sent = 0;
    QTimer flood;
    flood.setInterval(5);
    QObject::connect(&flood, &QTimer::timeout, [&] {
        if (!since.isValid())
            since.start();
        const long due = since.elapsed() * rate / 1000;
        std::string text;
        for (; sent < due; ++sent)
            text += floodLine(sent);
        if (!text.empty())
            host.device().broadcast(text);

    });
    // The flood starts once the application has read the register dump.
    QTimer::singleShot(12000, &flood, [&flood] { flood.start(); });
    ::_exit(app.exec());
}

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int main(int argc, char **argv)
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const int rate = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1500;
    const std::string_view mode = argc > 3 ? argv[3] : "";
    const bool consoleShown = mode != "hidden";

    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        std::perror("pipe");
        return 1;
    }
    const pid_t device = ::fork();
    if (device < 0) {
        std::perror("fork");
        return 1;
    }
    if (device == 0)
        runDevice(pipeFds[1], rate, argc, argv);
    quint16 port = 0;
    if (::read(pipeFds[0], &port, sizeof port) != sizeof port) {
        std::fprintf(stderr, "the device did not start\n");
        return 1;
    }

    QApplication app(argc, argv);
    QTemporaryDir folder;
    app::StartupOptions options;
    options.makeDriver = [] { return makeQtDriver(); };
    options.windowOptions = [] {
        app::MainWindowOptions o;
        o.prompter = std::make_unique<app::StderrPrompter>();
        return o;
    };
    options.settingsPath = folder.filePath(QStringLiteral("VarnelSerie.ini"));
    options.showSplash = false;
    app::AppStart start(std::move(options));
    start.run();
    app::TForm_Main_VarnelOrla &window = *start.mainWindow();
    auto *console = qobject_cast<console::TForm_Debug2007 *>(start.window(QStringLiteral("TForm_Debug2007")));
    console->setDataFolder(folder.path());
    window.show();
    if (consoleShown)
        console->show();
    console->setEscaped(mode == "journal");

    long seen = 0;
    auto counting = window.hub().subscribe(Event::OnRecString, [&seen](TVRK_610_d &, int) { ++seen; });
    TVRK_610_d &driver = window.VRK_610_d1();
    driver.setIpRemoteAddress("127.0.0.1");
    driver.setIpRemotePort(port);
    driver.setConType(tConnectionType::CON_TCP);
    for (int waited = 0; !window.shell().queryDone && waited < 100; ++waited)
        runFor(100);
    if (!window.shell().queryDone) {
        std::fprintf(stderr, "the device was not found\n");
        ::kill(device, SIGTERM);
        return 1;
    }
    // The flood has begun when lines keep coming.
    for (int waited = 0; waited < 60; ++waited) {
        const long before = seen;
        runFor(1000);
        if (seen - before >= rate / 2)
            break;
    }

    // The event loop's lateness: a 100 ms timer measured against the clock.
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0, worstLate = 0, totalLate = 0, ticks = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(100);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (ticks++ > 0) {
            const qint64 late = std::max<qint64>(0, now - lastTick - 100);
            worstLate = std::max(worstLate, late);
            totalLate += late;
        }
        lastTick = now;
    });
    std::vector<long> rss{residentKiB()};
    QTimer memory;
    memory.setInterval(1000);
    QObject::connect(&memory, &QTimer::timeout, [&rss] { rss.push_back(residentKiB()); });

    seen = 0;
    const double cpuStart = cpuSeconds();
    probe.start();
    memory.start();
    clock.restart();
    runFor(seconds * 1000);
    const double elapsed = clock.elapsed() / 1000.0;
    const double cpu = cpuSeconds() - cpuStart;
    probe.stop();
    memory.stop();
    rss.push_back(residentKiB());

    const long peak = *std::max_element(rss.begin(), rss.end());
    const long tenSeconds = rss.size() > 10 ? rss[10] : rss.back();
    std::printf("console flood: %.1f s at %d lines/s over TCP, console %s (%s)\n", elapsed, rate,
                !consoleShown ? "hidden" : mode == "journal" ? "shown with its journal" : "shown",
                qPrintable(QGuiApplication::platformName()));
    std::printf("  lines the application matched : %ld (%.0f a second); the grid keeps %d\n", seen, seen / elapsed,
                int(console->traffic().rowCount()));
    std::printf("  application CPU               : %.2f s = %.1f %% of a core\n", cpu, 100.0 * cpu / elapsed);
    std::printf("  resident memory               : %.1f MiB at the start, %.1f after 10 s, %.1f at most, %.1f at the end\n",
                rss.front() / 1024.0, tenSeconds / 1024.0, peak / 1024.0, rss.back() / 1024.0);
    std::printf("  event loop (100 ms timer)     : late by %.1f ms on average, %lld ms at worst\n",
                ticks > 1 ? double(totalLate) / double(ticks - 1) : 0.0, worstLate);
    std::printf("  still connected               : %s\n", driver.Connected() ? "yes" : "no");
    ::kill(device, SIGTERM);
    ::waitpid(device, nullptr, 0);
    return 0;
}
