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
#include "sim_host.h"
#include "sim_models.h"

#include "core/settings/settings_file.h"
#include "shell/startup.h"
#include "device/link/qt_link.h"
#include "picture/effects/effect_keys.h"
#include "picture/effects/effects_panel.h"

#include "cpu_time.h"

#include <QApplication>
#include <QEventLoop>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace varnel;
using varnel::bench::cpuSeconds;

namespace {

/// The simulated VRK610 on a free TCP port, which it writes to `portPipe`.
[[noreturn]] void runDevice(int portPipe, int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    sim::SimHost::Options options;
    options.tcp = true;
    options.tcpPort = 0;
    sim::SimHost device(*sim::findModel("VRK610"), options);
    QString error;
    quint16 port = 0;
    if (device.start(&error))
        port = device.tcpPort();
    if (::write(portPipe, &port, sizeof port) != sizeof port || port == 0)
        ::_exit(1);
    ::close(portPipe);
    ::_exit(app.exec());
}

void runFor(int ms)
{
    // An event loop of its own: quitting the application's would close its windows.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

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
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        std::perror("pipe");
        return 1;
    }
    const pid_t device = ::fork();
    if (device < 0) {
        std::perror("fork");
        return 1;
    }
    if (device == 0) {
        ::close(pipeEnds[0]);
        runDevice(pipeEnds[1], argc, argv);
    }
    ::close(pipeEnds[1]);
    quint16 port = 0;
    if (::read(pipeEnds[0], &port, sizeof port) != sizeof port || port == 0) {
        std::fprintf(stderr, "the simulated device did not start\n");
        return 1;
    }

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);

    // The settings file points the link at the device, as a real run's does.
    QTemporaryDir dir;
    const QString settingsPath = dir.filePath(QStringLiteral("VarnelSerie.ini"));
    TCheckSum_NordvikDeveloppement checksum;
    app::SettingsFile file(checksum);
    app::LinkParameters link;
    link.type = tConnectionType::CON_TCP;
    link.remoteAddress = QStringLiteral("127.0.0.1");
    link.remotePort = port;
    if (const QString error = file.write(settingsPath, app::AppSettings{}, link); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    app::StartupOptions options;
    options.makeDriver = [] { return makeQtDriver(); };
    options.windowOptions = [] {
        app::MainWindowOptions o;
        o.prompter = std::make_unique<app::StderrPrompter>();
        return o;
    };
    options.discoverSerialPorts = [] { return QStringList(); };
    options.settingsPath = settingsPath;
    options.showSplash = false;
    app::AppStart start(std::move(options));
    start.run();
    app::TForm_Main_VarnelOrla *window = start.mainWindow();
    window->show();

    TVRK_610_d &driver = window->VRK_610_d1();
    for (int waited = 0; (window->shell().notConnected || driver.queryall() != 0) && waited < 30; ++waited)
        runFor(1000);
    if (window->shell().notConnected) {
        std::fprintf(stderr, "the device was not found on %s:%d (link type %d)\n", driver.IpRemoteAddress().c_str(),
                     driver.IpRemotePort(), int(driver.ConType()));
        ::kill(device, SIGTERM);
        return 1;
    }
    runFor(3000);  // the register dump and the end-of-query duties settle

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

    ::kill(device, SIGTERM);
    ::waitpid(device, nullptr, 0);
    return 0;
}
